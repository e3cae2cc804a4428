// Console che non fa nulla: la lezione con il solo std::cout, termine di
// paragone per misurare quanto costa la console vera.
#include "console.h"

void comando_console(const char *) {}
