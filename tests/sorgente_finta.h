// Byte che arrivano dal terminale, ognuno al suo momento, su un orologio
// finto: aspettare fa passare il tempo, senza aspettare davvero. Chi legge
// può essere assente (fermato, o senza CPU su una macchina carica): quel che
// arriva intanto resta in coda, e lo trova quando torna.
#ifndef PROVE_SORGENTE_FINTA_H
#define PROVE_SORGENTE_FINTA_H

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "tasto.h"

// Un pezzo di ingresso: arriva tanti millisecondi dopo il precedente.
struct pezzo {
    long long dopo_ms;
    std::string byte;
};

class sorgente_finta : public sorgente_byte {
  public:
    void aggiungi(long long dopo_ms, unsigned char byte)
    {
        ultimo_ += dopo_ms;
        arrivi_.push_back({ultimo_, byte});
    }

    explicit sorgente_finta(const std::vector<pezzo> &pezzi = {})
    {
        for (const auto &p : pezzi)
            for (std::size_t i = 0; i < p.byte.size(); ++i)
                aggiungi(i == 0 ? p.dopo_ms : 0, static_cast<unsigned char>(p.byte[i]));
    }

    // Il tempo passa per chi legge (la lezione che scrive una schermata).
    void passa(long long ms)
    {
        adesso_ += ms;
    }

    // Chi legge non gira tra quei due momenti.
    void assente(long long da, long long a)
    {
        assenze_.push_back({da, a});
    }

    // Come select() e read(): allo scadere dell'attesa, o all'arrivo di un
    // byte, chi legge guarda la coda quando torna a girare.
    bool leggi(unsigned char &byte, int millisecondi) override
    {
        const long long limite = millisecondi < 0 ? -1 : sveglio(adesso_ + millisecondi);
        if (letti_ == arrivi_.size() || (limite >= 0 && arrivi_[letti_].momento > limite)) {
            if (limite >= 0)
                adesso_ = limite;
            return false;
        }
        adesso_ = std::max(adesso_, sveglio(arrivi_[letti_].momento));
        byte = arrivi_[letti_++].byte;
        return true;
    }

    long long orologio_ms() override
    {
        return adesso_;
    }

    // Quanti byte sono stati letti, e il momento d'arrivo di ognuno.
    std::size_t letti() const
    {
        return letti_;
    }
    std::size_t quanti() const
    {
        return arrivi_.size();
    }
    long long momento(std::size_t i) const
    {
        return arrivi_[i].momento;
    }

  private:
    // Quando gira chi legge, se in quel momento è assente.
    long long sveglio(long long momento) const
    {
        for (const auto &assenza : assenze_)
            if (momento >= assenza.da && momento < assenza.a)
                return assenza.a;
        return momento;
    }

    struct arrivo {
        long long momento;
        unsigned char byte;
    };
    struct intervallo {
        long long da;
        long long a;
    };
    std::vector<arrivo> arrivi_;
    std::vector<intervallo> assenze_;
    std::size_t letti_ = 0;
    long long adesso_ = 0;
    long long ultimo_ = 0;
};

#endif
