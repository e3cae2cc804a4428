// system("pause") e system("cls"), come li scrive chi viene da Dev-C++
// (anche PAUSE o Cls, con spazi attorno): gli stessi comandi della console,
// su ogni piattaforma e nella pagina, senza un interprete dei comandi dietro.
// Questo system copre quello della libreria; gli altri comandi li fa la
// piattaforma a modo suo (sistema_posix.cpp, sistema_windows.cpp, nella
// pagina console_web.cpp). Si collega solo a una lezione che chiama system:
// le altre non hanno niente che avvii un processo.
#include <cctype>
#include <string>

#include "console.h"
#include "console_piattaforma.h"

extern "C" int system(const char *comando)
{
    if (comando != nullptr) {
        std::string detto;
        for (const char *c = comando; *c != '\0'; c++)
            if (!std::isspace(static_cast<unsigned char>(*c)))
                detto += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        if (detto == "pause" || detto == "cls") {
            comando_console(detto.c_str());
            return 0;
        }
    }
    return comando_di_sistema(comando);
}
