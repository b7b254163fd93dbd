# The one closing line of a test suite, "SUITE: N passed, N failed", written and read in one place.

# print_counts SUITE PASSED FAILED
print_counts() {
    echo "$1: $2 passed, $3 failed"
}

# read_counts LOG: prints "PASSED FAILED" from the last closing line in LOG, nothing if it has none.
read_counts() {
    sed -nE 's/^([a-z-]+: )?([0-9]+) passed, ([0-9]+) failed.*/\2 \3/p' "$1" | tail -1
}
