// Leaks of the system's font configuration library, which keeps caches for the life of the
// process, are not the program's; the leak checker of sanitizer builds skips them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
