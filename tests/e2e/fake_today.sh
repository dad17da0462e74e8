# Fixing "today" for one program run: libfaketime preloaded through
# LD_PRELOAD, with FAKETIME="@YYYY-MM-DD hh:mm:ss" (the clock starts there
# and runs on). The `faketime` wrapper is not used: it fails when its
# semaphore in /dev/shm already exists ("sem_open: File exists", seen under
# load) and leaves its files there. The library alone makes its own pair
# (named by the process id, silently doing without on a clash) and removes
# it at the end of the process, so preload the program itself, never a
# command that execs it (env, setsid, a shell): env LD_PRELOAD=... prog.
#
# Sourced by the end-to-end tests and the benchmark scripts; it only
# defines functions.

# libfaketime_path: prints the path of libfaketime.so.1 ($VARNEL_LIBFAKETIME
# when set), or fails when none is installed.
libfaketime_path() {
  local candidate multiarch
  multiarch=$(gcc -print-multiarch 2>/dev/null || true)
  for candidate in "${VARNEL_LIBFAKETIME:-}" \
    /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 \
    ${multiarch:+"/usr/lib/$multiarch/faketime/libfaketime.so.1"} \
    $(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime\.so\.1$' || true) \
    /usr/lib/faketime/libfaketime.so.1 \
    /usr/local/lib/faketime/libfaketime.so.1; do
    if [ -n "$candidate" ] && [ -f "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

# find_libfaketime: sets $libfaketime to the library and makes sure that a
# preloaded `date` really sees the fixed day; prints why and fails otherwise.
find_libfaketime() {
  libfaketime=$(libfaketime_path) || {
    echo "libfaketime.so.1 is not installed (Debian package libfaketime)" >&2
    return 1
  }
  local seen
  seen=$(LD_PRELOAD=$libfaketime FAKETIME='@2000-01-02 03:04:05' TZ=UTC date +%F 2>&1)
  [ "$seen" = 2000-01-02 ] || {
    echo "$libfaketime does not fix the date (date printed: $seen)" >&2
    return 1
  }
}
