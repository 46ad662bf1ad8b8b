#pragma once

namespace tolvarine::cli {

// A serial port's name as this system writes it, for the help texts' examples.
const char* PortExample();

}  // namespace tolvarine::cli
