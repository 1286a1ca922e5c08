// Command line entry point (filled in as the front end lands).
int main() { return 0; }
