// Su POSIX, un comando che non è della console (system("ls")) va al system
// della libreria di C, che quello della console copre. In un file a parte:
// lo ha solo una lezione che chiama system.
// Su Windows il file è vuoto: g++ *.cpp compila la lezione su ogni sistema.
#ifndef _WIN32

#include <cstring>

#include <dlfcn.h>

#include "console_piattaforma.h"

// Il system della libreria di C, che quello della console copre.
int comando_di_sistema(const char *comando)
{
    using funzione = int (*)(const char *);
    static const funzione della_libreria = [] {
        void *trovata = dlsym(RTLD_NEXT, "system");
        funzione f = nullptr;
        std::memcpy(&f, &trovata, sizeof f);
        return f;
    }();
    return della_libreria != nullptr ? della_libreria(comando) : -1;
}

#endif
