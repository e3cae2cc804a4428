// Una lezione scritta come la scrive un insegnante: un namespace, una
// static, un metodo, un for su un array, i percorsi con ->.
#include <iostream>

#include "console.h"

namespace scuola {
int iscritti = 2;
}

struct alunno {
    int voto;
    alunno *compagno;
    void alza(int quanto) { voto += quanto; }
};

int chiama()
{
    static int volte = 0;
    return ++volte;
}

int main()
{
    alunno carla{6, nullptr};
    alunno bruno{7, &carla};
    alunno *p = &bruno;
    p->compagno->alza(1);
    int voti[3] = {5, 6, 7};
    for (int &v : voti)
        v += chiama();
    scuola::iscritti += voti[0];
    std::cout << p->compagno->voto << " " << &carla << " " << p << " " << &scuola::iscritti
              << "\n";
    comando_console("pause");
    return 0;
}
