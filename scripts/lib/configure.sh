# configure_build SOURCE BUILD [CMAKE-ARGS...]: configures BUILD for Ninja once; later calls find
# it configured and return at once. The log stays in BUILD/configure.log and is shown on failure.
configure_build() {
    local source=$1 build=$2
    shift 2
    [ -f "$build/build.ninja" ] && return 0
    mkdir -p "$build"
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" \
        >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; return 1; }
}
