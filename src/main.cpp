/*
 * Hands control to zolan::run and exits with 0 when it returns.
 */
#include "run.hpp"

int main() {
    zolan::run();
}
