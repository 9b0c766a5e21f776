#include <cstdio>

int main()
{
    std::printf("Helm: remote control for Halvern audio processors (application shell not built yet)\n");
    return 0;
}
