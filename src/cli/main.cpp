// kova-cli: Kova's core without windows.
int main() { return 0; }
