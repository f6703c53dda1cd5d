// Placeholder until the converter lands: refuses every command line.
#include <cstdio>
int main() {
    std::fputs("pictout: not built yet\n", stderr);
    return 2;
}
