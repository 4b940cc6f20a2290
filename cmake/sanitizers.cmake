# Builds for finding faults that ordinary tests miss. All are off by default, so a plain build needs neither
# clang nor the sanitizers' runtimes.

# Everything (program, library and tests) under AddressSanitizer and UndefinedBehaviorSanitizer; the first
# report ends the process, so that no test can pass over one.
set(velkor_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
option(VELKOR_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(VELKOR_SANITIZE)
  add_compile_options(${velkor_sanitizer_flags})
  add_link_options(${velkor_sanitizer_flags})
endif()

# Everything under ThreadSanitizer, which cannot be combined with AddressSanitizer: for the tests that run
# threads, velkor-filter's -j and the library from several threads at once.
set(velkor_thread_sanitizer_flags -fsanitize=thread -fno-omit-frame-pointer)
option(VELKOR_SANITIZE_THREAD "Build everything with ThreadSanitizer" OFF)
if(VELKOR_SANITIZE_THREAD)
  add_compile_options(${velkor_thread_sanitizer_flags})
  add_link_options(${velkor_thread_sanitizer_flags})
endif()

# The libFuzzer target in fuzz/, which needs clang.
option(VELKOR_FUZZ "Build the libFuzzer target in fuzz/ (needs clang)" OFF)
