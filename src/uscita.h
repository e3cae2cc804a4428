// Lo stato d'uscita del programma.
#ifndef PUNTATORI_USCITA_H
#define PUNTATORI_USCITA_H

// 0 se tutta la lezione è arrivata sullo standard output; altrimenti
// (disco pieno, uscita chiusa) lo dice sullo standard error e dà 1.
int esito_uscita();

#endif
