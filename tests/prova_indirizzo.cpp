// Come si scrive un indirizzo: uguale su ogni libreria.
#include <cstdint>
#include <sstream>

#include <gtest/gtest.h>

#include "indirizzo.h"

namespace {

const void *da_numero(std::uintptr_t numero)
{
    return reinterpret_cast<const void *>(numero);
}

TEST(Indirizzo, NulloZeroAltrimentiEsadecimaleMinuscoloSenzaZeriDavanti)
{
    const struct {
        std::uintptr_t valore;
        const char *atteso;
    } casi[] = {
        {0, "0"},
        {1, "0x1"},
        {0x10, "0x10"},
        {0xabcdef, "0xabcdef"},
#if UINTPTR_MAX > 0xffffffffu
        {0x7ffc0a1b2c3d, "0x7ffc0a1b2c3d"},
#else
        {0xbf8a1b2c, "0xbf8a1b2c"},
#endif
        {UINTPTR_MAX, sizeof(void *) == 8 ? "0xffffffffffffffff" : "0xffffffff"},
    };
    for (const auto &caso : casi)
        EXPECT_EQ(indirizzo(da_numero(caso.valore)), caso.atteso);
}

#ifdef __GLIBCXX__
// La libreria GNU scrive già così: il nostro formato deve coincidere col suo.
TEST(Indirizzo, ComeCoutDellaLibreriaGnu)
{
    int variabile = 0;
    const void *casi[] = {nullptr, &variabile, &casi, da_numero(0x1000), da_numero(UINTPTR_MAX)};
    for (const void *puntatore : casi) {
        std::ostringstream cout_gnu;
        cout_gnu << puntatore;
        EXPECT_EQ(indirizzo(puntatore), cout_gnu.str());
    }
}
#endif

} // namespace
