#include <cstdio>

int main()
{
    std::puts("zorvex3d-cli: not yet");
    return 0;
}
