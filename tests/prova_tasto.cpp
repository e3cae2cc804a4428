// Quanti tasti sono dei byte che arrivano, con i loro tempi: la grammatica
// dei tasti senza terminale, su un orologio finto.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tasto.h"

namespace {

// Un pezzo di ingresso: arriva tanti millisecondi dopo il precedente.
struct pezzo {
    int dopo_ms;
    std::string byte;
};

// I byte in arrivo, ognuno col ritardo dal byte prima. Aspettare fa
// passare il tempo dell'orologio finto; a fine input non arriva più nulla.
class sorgente_finta : public sorgente_byte {
  public:
    explicit sorgente_finta(const std::vector<pezzo> &pezzi)
    {
        for (const auto &p : pezzi)
            for (std::size_t i = 0; i < p.byte.size(); ++i)
                byte_.emplace_back(i == 0 ? p.dopo_ms : 0, static_cast<unsigned char>(p.byte[i]));
    }

    bool leggi(unsigned char &byte, int millisecondi) override
    {
        if (byte_.empty())
            return false;
        auto &prossimo = byte_.front();
        if (millisecondi >= 0 && prossimo.first > millisecondi) {
            prossimo.first -= millisecondi;
            return false;
        }
        byte = prossimo.second;
        byte_.pop_front();
        return true;
    }

  private:
    std::deque<std::pair<int, unsigned char>> byte_;
};

int conta_tasti(const std::vector<pezzo> &pezzi)
{
    sorgente_finta sorgente(pezzi);
    int tasti = 0;
    while (leggi_tasto(sorgente))
        ++tasti;
    return tasti;
}

TEST(Tasto, OgniSequenzaEUnTastoEUnaPersonaNePremeUnoAllaVolta)
{
    const struct {
        const char *nome;
        std::vector<pezzo> ingresso;
        int tasti;
    } casi[] = {
        {"niente", {}, 0},
        {"una lettera", {{0, "a"}}, 1},
        {"due lettere a velocità di persona", {{0, "a"}, {60, "b"}}, 2},
        {"due lettere nella stessa raffica", {{0, "ab"}}, 1},
        {"freccia", {{0, "\x1b[A"}}, 1},
        {"freccia spezzata da ssh", {{0, "\x1b"}, {80, "[A"}}, 1},
        {"F5 spezzato a metà dei parametri", {{0, "\x1b[1"}, {80, "5~"}}, 1},
        {"Esc da solo, poi una lettera", {{0, "\x1b"}, {150, "a"}}, 2},
        {"Alt+a",
         {{0, "\x1b"
              "a"}},
         1},
        {"Alt+freccia", {{0, "\x1b\x1b[A"}}, 1},
        {"F1 della console Linux, due volte", {{0, "\x1b[[A"}, {60, "\x1b[[B"}}, 2},
        {"Shift+F1 e Ctrl+F1 di Konsole", {{0, "\x1bO2P"}, {60, "\x1bO5P"}}, 2},
        {"è poi à", {{0, "\xc3\xa8"}, {60, "\xc3\xa0"}}, 2},
        {"euro spezzato", {{0, "\xe2\x82"}, {80, "\xac"}}, 1},
        {"OSC chiuso da BEL, poi x", {{0, "\x1b]11;rgb:0000/0000/0000\x07"}, {60, "x"}}, 2},
        {"OSC chiuso da ESC \\, poi x", {{0, "\x1b]11;rgb:ffff/ffff/ffff\x1b\\"}, {60, "x"}}, 2},
        {"DCS, poi x", {{0, "\x1bP1$r0m\x1b\\"}, {60, "x"}}, 2},
        {"clic X10 con byte alti, poi x", {{0, "\x1b[M\xe0\xa1\xa1"}, {60, "x"}}, 2},
        {"clic SGR, poi x", {{0, "\x1b[<0;12;5M"}, {60, "x"}}, 2},
        {"incollato racchiuso, con ESC dentro", {{0, "\x1b[200~a\x1b[Ab\r\x1b[201~"}}, 1},
        {"incollato racchiuso lento, poi x",
         {{0, "\x1b[200~int *p"}, {50, " = &variabile;\r"}, {50, "\x1b[201~"}, {60, "x"}},
         2},
        {"incollato senza racchiuderlo", {{0, "echo uno\recho due\r"}}, 1},
        {"sequenza troncata a fine input", {{0, "\x1b["}}, 1},
    };
    for (const auto &caso : casi)
        EXPECT_EQ(conta_tasti(caso.ingresso), caso.tasti) << caso.nome;
}

} // namespace
