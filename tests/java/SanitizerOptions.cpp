// Under AddressSanitizer, what a process holding a Java VM needs, whatever ASAN_OPTIONS says
// besides: the VM's own SIGSEGV handler (it uses the signal for null checks and safepoints), and
// no leak reports for what the VM and its libraries keep until the process ends. Leaks of ours
// are still reported. GCC says it is under the sanitizer with a macro, clang only through
// __has_feature (which GCC 12 lacks, so it is asked on a line of its own).
#if defined(__SANITIZE_ADDRESS__)
#define GREL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GREL_UNDER_ASAN 1
#endif
#endif

#if defined(GREL_UNDER_ASAN)
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libjvm.so\n"
         "leak:libjava.so\n"
         "leak:libjli.so\n"
         "leak:libzip.so\n"
         "leak:libnio.so\n"
         "leak:libnet.so\n";
}
#endif
