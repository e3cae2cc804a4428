// Solo per la pagina: le tabelle della vista, vuote, per una lezione che
// gira senza (la pagina senza vista, o una lezione che la vista non sa
// leggere). La copia annotata le ha piene, in fondo.
#include "registro_web.h"

unsigned puntatori_siti[1];
extern const unsigned puntatori_quanti_siti = 0;
unsigned puntatori_vie[3];
extern const unsigned puntatori_quante_vie = 0;
puntatori_globale puntatori_globali[] = {{nullptr, nullptr}};
extern const unsigned puntatori_quante_globali = 0;
const puntatori_funzione_nota puntatori_funzioni_note[] = {{0, ""}};
extern const unsigned puntatori_quante_funzioni_note = 0;
extern const char *const puntatori_file_lezione = nullptr;
