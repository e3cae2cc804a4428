// poll() e ppoll() come su macOS, dove non funzionano con i dispositivi: per
// un terminale rispondono subito POLLNVAL. Si carica con LD_PRELOAD.
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace {

// Quanti descrittori sono terminali; a quelli POLLNVAL, agli altri niente.
int terminali(struct pollfd *attese, nfds_t quante)
{
    int trovati = 0;
    for (nfds_t i = 0; i < quante; ++i)
        trovati += isatty(attese[i].fd) ? 1 : 0;
    if (trovati > 0)
        for (nfds_t i = 0; i < quante; ++i)
            attese[i].revents = isatty(attese[i].fd) ? POLLNVAL : 0;
    return trovati;
}

template <typename funzione> funzione vera(const char *nome)
{
    return reinterpret_cast<funzione>(dlsym(RTLD_NEXT, nome));
}

} // namespace

extern "C" int poll(struct pollfd *attese, nfds_t quante, int millisecondi)
{
    if (const int n = terminali(attese, quante))
        return n;
    static const auto originale = vera<int (*)(struct pollfd *, nfds_t, int)>("poll");
    return originale(attese, quante, millisecondi);
}

extern "C" int __poll_chk(struct pollfd *attese, nfds_t quante, int millisecondi, size_t)
{
    return poll(attese, quante, millisecondi);
}

extern "C" int ppoll(struct pollfd *attese, nfds_t quante, const struct timespec *limite,
                     const sigset_t *maschera)
{
    if (const int n = terminali(attese, quante))
        return n;
    static const auto originale =
        vera<int (*)(struct pollfd *, nfds_t, const struct timespec *, const sigset_t *)>("ppoll");
    return originale(attese, quante, limite, maschera);
}
