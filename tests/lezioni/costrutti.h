// Un'intestazione accanto alla lezione, come la scrive un insegnante.
#ifndef COSTRUTTI_H
#define COSTRUTTI_H

const int quanti = 3;

#endif
