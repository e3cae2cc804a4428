// Byte che arrivano dal terminale, ognuno al suo momento, su un orologio
// finto: aspettare fa passare il tempo, senza aspettare davvero.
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

    bool leggi(unsigned char &byte, int millisecondi) override
    {
        if (letti_ == arrivi_.size() ||
            (millisecondi >= 0 && arrivi_[letti_].momento > adesso_ + millisecondi)) {
            if (millisecondi >= 0)
                adesso_ += millisecondi;
            return false;
        }
        adesso_ = std::max(adesso_, arrivi_[letti_].momento);
        byte = arrivi_[letti_++].byte;
        return true;
    }

    long long adesso_ms() override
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
    struct arrivo {
        long long momento;
        unsigned char byte;
    };
    std::vector<arrivo> arrivi_;
    std::size_t letti_ = 0;
    long long adesso_ = 0;
    long long ultimo_ = 0;
};

#endif
