// Linked into every Qt test program through tolvarine_qt_test_support.

// Fontconfig keeps what it loads for the life of the process and never frees it; LeakSanitizer would take
// that for a leak of the test. Sanitizer-free builds never call this.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
