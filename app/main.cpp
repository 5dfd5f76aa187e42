#include <cstdio>

int main() {
    std::puts("Kavrino 1.0: the program has no window yet.");
    return 0;
}
