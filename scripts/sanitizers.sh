# The runtime options of the sanitized build (-DPELLOQUAY_SANITIZE=ON), for every script that runs
# it: source "scripts/sanitizers.sh" [REPORT_DIR]
#
# The first fault ends the program with exit code 86, whichever sanitizer saw it. With REPORT_DIR,
# every process writes its reports to REPORT_DIR/report.<pid> instead of standard error, so the
# reports of a game that a test starts are kept even when the test reads only its exit code.
sanitizer_report_dir="${1:-}"
sanitizer_common="exitcode=86:print_stacktrace=1${sanitizer_report_dir:+:log_path=$sanitizer_report_dir/report}"
# Leaks are checked at exit; a stack frame used after its function returned, a global read
# before its constructor ran and a string function reading past the terminator are reported too.
export ASAN_OPTIONS="$sanitizer_common:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1"
export UBSAN_OPTIONS="$sanitizer_common:halt_on_error=1"
unset sanitizer_report_dir sanitizer_common
