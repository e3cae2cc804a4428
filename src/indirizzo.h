// Come si scrive un indirizzo di memoria nella lezione.
#ifndef PUNTATORI_INDIRIZZO_H
#define PUNTATORI_INDIRIZZO_H

#include <charconv>
#include <cstdint>
#include <string>

// "0" per il puntatore nullo, altrimenti "0x" e le cifre esadecimali
// minuscole, senza zeri davanti. Così scrive cout con g++; altre librerie
// scrivono "0x0" o cifre maiuscole: la lezione deve essere uguale ovunque.
inline std::string indirizzo(const void *puntatore)
{
    const auto valore = reinterpret_cast<std::uintptr_t>(puntatore);
    if (valore == 0)
        return "0";
    char testo[2 + 2 * sizeof valore] = {'0', 'x'};
    const auto fine = std::to_chars(testo + 2, testo + sizeof testo, valore, 16).ptr;
    return std::string(testo, fine);
}

#endif
