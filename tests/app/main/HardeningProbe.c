/* A program built without the build's protections, for the check of the hardening check: it must
 * name each protection this program lacks. */
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    char line[20000];
    memset(line, argc, sizeof line);
    if (fgets(line, sizeof line, stdin) == NULL) {
        strcpy(line, argv[0]);
    }
    return puts(line) < 0;
}
