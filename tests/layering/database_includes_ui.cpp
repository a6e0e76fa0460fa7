// Compiled with only the include roots of the database library, this file
// must not compile: the database sits below the user interface and cannot
// see its headers. With the user interface's root added it compiles, so the
// refusal is the layering and nothing else.
#include "database/drawing_db.h"
#include "ui/prompt.h"

int main() { return 0; }
