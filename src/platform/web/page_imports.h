#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// What the page's script (web/page/tolvarine.js) gives the module. The imports marked "suspends" return a
// promise on the page's side: the module's caller waits there, the page runs on meanwhile, and the call
// returns once the promise has settled. Call those only through SuspendOnPage, which keeps the C stack of the
// fiber that waited. Off the page (the tests' stand-in of the page) the attributes that name
// the imports, which only a WebAssembly compiler knows, name nothing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
extern "C" {
// The page's clock: milliseconds, wrapping at 32 bits.
[[clang::import_module("tolvarine"), clang::import_name("tick_count")]] std::uint32_t
tolvarine_page_tick_count();
// Suspends: resolves after `ms` milliseconds.
[[clang::import_module("tolvarine"), clang::import_name("sleep")]] void tolvarine_page_sleep(
    std::uint32_t ms);

// A fiber: the page calls tolvarine_web_run_task(task, stack_top) soon, on its own stack.
[[clang::import_module("tolvarine"), clang::import_name("start_task")]] void tolvarine_page_start_task(
    void* task, void* stack_top);
// Suspends: resolves once the task's run has returned.
[[clang::import_module("tolvarine"), clang::import_name("join_task")]] void tolvarine_page_join_task(
    void* task);

// The C stack pointer of the running fiber (stack_pointer.S).
void* tolvarine_web_stack_pointer();
void tolvarine_web_set_stack_pointer(void* pointer);
}
#pragma GCC diagnostic pop

namespace tolvarine::platform::web {

// Calls a suspending import. While it waits another fiber may run and move the C stack
// pointer; this one's is put back before anything else runs here.
template <typename Call>
auto SuspendOnPage(Call call) {
  void* const stack_pointer = tolvarine_web_stack_pointer();
  if constexpr (std::is_void_v<decltype(call())>) {
    call();
    tolvarine_web_set_stack_pointer(stack_pointer);
  } else {
    auto result = call();
    tolvarine_web_set_stack_pointer(stack_pointer);
    return result;
  }
}

}  // namespace tolvarine::platform::web
