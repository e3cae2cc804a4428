// Su Windows, un comando che non è della console (system("dir")) va
// all'interprete dei comandi, come col system della libreria. In un file a
// parte: lo ha solo una lezione che chiama system.
// Fuori da Windows il file è vuoto: g++ *.cpp compila la lezione su ogni
// sistema.
#ifdef _WIN32

#include <cstdlib>
#include <string>

#include <windows.h>

#include "console_piattaforma.h"

// Il comando all'interprete dei comandi, come farebbe il system della
// libreria (che quello della console copre), in UTF-16 per gli accenti.
int comando_di_sistema(const char *comando)
{
    if (comando == nullptr)
        return _wsystem(nullptr);
    const int quanti = MultiByteToWideChar(CP_UTF8, 0, comando, -1, nullptr, 0);
    if (quanti <= 0)
        return -1;
    std::wstring largo(static_cast<std::size_t>(quanti), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, comando, -1, largo.data(), quanti);
    return _wsystem(largo.c_str());
}

#endif
