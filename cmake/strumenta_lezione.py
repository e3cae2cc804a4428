#!/usr/bin/env python3
"""La lezione per la pagina: una copia di main.cpp che, mentre gira, annota
le righe di main eseguite e l'indirizzo di ogni sua variabile locale, così
la vista per la classe legge il programma vero e non le sue frasi.

Chi legge il codice è il compilatore stesso (il suo albero sintattico in
JSON): nomi, tipi, blocchi e dereferenziazioni vengono da lì. La copia non
aggiunge righe: le annotazioni stanno sulle righe delle istruzioni, e i
numeri di riga restano quelli del file originale.

Uso: strumenta_lezione.py COMPILATORE LEZIONE INCLUDE COPIA DATI
  COMPILATORE  em++ (o un altro clang);
  LEZIONE      il main.cpp dell'insegnante;
  INCLUDE      la cartella delle sue intestazioni (console.h, ...);
  COPIA        la copia annotata da compilare;
  DATI         le variabili e le dereferenziazioni, in JSON, per la pagina.
"""
import json
import os
import re
import subprocess
import sys

# Le istruzioni che ne contengono altre: la loro riga è l'intestazione.
CONTROLLO = {"IfStmt", "ForStmt", "WhileStmt", "DoStmt", "CXXForRangeStmt", "SwitchStmt"}
# Le etichette: l'annotazione va dopo, dove il salto arriva.
ETICHETTE = {"CaseStmt", "DefaultStmt", "LabelStmt"}


def etichette(nodo):
    """Vero se nell'istruzione c'è un case, un default o un'etichetta di
    goto (non dentro una lambda)."""
    if not isinstance(nodo, dict) or nodo.get("kind") == "LambdaExpr":
        return False
    if nodo.get("kind") in ETICHETTE:
        return True
    return any(etichette(parte) for parte in nodo.get("inner", []))


def oggetti_json(testo):
    """L'albero filtrato è una serie di oggetti JSON uno dopo l'altro."""
    lettore = json.JSONDecoder()
    i = 0
    while True:
        while i < len(testo) and testo[i].isspace():
            i += 1
        if i >= len(testo):
            return
        oggetto, i = lettore.raw_decode(testo, i)
        yield oggetto


def posizione(punto):
    """Il byte nel file: per una macro, dove la si usa."""
    return punto.get("expansionLoc", punto)


class strumentatore:
    def __init__(self, sorgente):
        self.sorgente = sorgente
        self.inserti = []  # (byte, ordine, testo)
        self.locali = []
        self.dereferenziazioni = []
        self.id_locali = {}

    def riga(self, byte):
        return self.sorgente.count(b"\n", 0, byte) + 1

    def inizio(self, nodo):
        return posizione(nodo["range"]["begin"])["offset"]

    def fine_token(self, nodo):
        fine = posizione(nodo["range"]["end"])
        return fine["offset"] + fine.get("tokLen", 1)

    def salta_spazi(self, i):
        """Dopo spazi e commenti."""
        s = self.sorgente
        while i < len(s):
            if s[i:i + 1].isspace():
                i += 1
            elif s.startswith(b"//", i):
                i = s.find(b"\n", i)
                i = len(s) if i < 0 else i
            elif s.startswith(b"/*", i):
                i = s.find(b"*/", i) + 2
            else:
                break
        return i

    def vuole_punto_e_virgola(self, nodo):
        tipo = nodo["kind"]
        if tipo in ("CompoundStmt", "DeclStmt", "NullStmt"):
            return False
        if tipo in CONTROLLO - {"DoStmt"} or tipo in ETICHETTE:
            return self.vuole_punto_e_virgola(nodo["inner"][-1])
        return True

    def fine(self, nodo):
        """Il byte dopo l'istruzione, col suo punto e virgola."""
        i = self.fine_token(nodo)
        if self.vuole_punto_e_virgola(nodo):
            j = self.salta_spazi(i)
            if self.sorgente[j:j + 1] == b";":
                i = j + 1
        return i

    def inserisci(self, byte, testo, ordine=(1,)):
        self.inserti.append((byte, ordine, testo))

    def righe_di(self, nodo):
        """Le righe di un'istruzione; di un if o di un ciclo, l'intestazione;
        di un blocco o di un try, la riga dove comincia: le sue istruzioni
        si segnano quando girano."""
        da = self.riga(self.inizio(nodo))
        if nodo["kind"] in ("CompoundStmt", "CXXTryStmt"):
            return da, da
        if nodo["kind"] in CONTROLLO:
            corpo = nodo["inner"][0] if nodo["kind"] == "DoStmt" else self.rami(nodo)[0]
            a = self.riga(self.inizio(corpo))
            if corpo["kind"] != "CompoundStmt":
                a = max(da, a - 1)
        else:
            a = self.riga(self.fine(nodo) - 1)
        return da, a

    def annota_righe(self, nodo, byte, ordine=(1,)):
        da, a = self.righe_di(nodo)
        self.inserisci(byte, f"puntatori_riga<{da}, {a}>(); ", ordine)

    def registra(self, dichiarazioni, byte, fine_blocco, saltabile=False):
        """Dopo la dichiarazione, fino alla fine del blocco."""
        for d in dichiarazioni:
            if d.get("kind") != "VarDecl" or not d.get("name") or \
                    d.get("storageClass") == "extern" or d["name"].startswith("__"):
                continue
            numero = len(self.locali)
            self.locali.append({
                "nome": d["name"],
                "tipo": d["type"]["qualType"],
                "riga": self.riga(posizione(d["loc"])["offset"]),
                "fine": fine_blocco,
            })
            # int v[n]: la sua dimensione si sa solo mentre gira; la vista
            # lo dice, e la lezione si compila come nel terminale.
            if re.search(r"\[(?!\d*\])[^\]]*\]", d["type"]["qualType"]):
                self.locali[-1]["non_registrata"] = "un array di lunghezza variabile"
                continue
            if saltabile:
                self.locali[-1]["non_registrata"] = \
                    "un salto (un case, un goto) può arrivare oltre la sua dichiarazione"
                continue
            self.id_locali[d["id"]] = numero
            self.inserisci(byte, f" auto puntatori_registrata_{numero} = "
                           f"puntatori_registra<decltype({d['name']})>({numero}, {d['name']});")

    def blocco(self, nodo):
        """Un blocco { ... }: ogni istruzione annotata, ogni dichiarazione
        registrata."""
        fine_blocco = self.riga(self.fine_token(nodo) - 1)
        istruzioni = nodo.get("inner", [])
        for i, istruzione in enumerate(istruzioni):
            # Un case o un'etichetta di goto più avanti nel blocco: un salto
            # può arrivarci oltre la dichiarazione, e la registrazione (un
            # oggetto) non si può saltare.
            saltabile = any(etichette(dopo) for dopo in istruzioni[i + 1:])
            self.istruzione(istruzione, fine_blocco, saltabile)

    def istruzione(self, nodo, fine_blocco, saltabile=False):
        tipo = nodo["kind"]
        if tipo in ETICHETTE:
            self.istruzione(nodo["inner"][-1], fine_blocco, saltabile)
            return
        self.annota_righe(nodo, self.inizio(nodo))
        if tipo == "DeclStmt":
            self.registra(nodo.get("inner", []), self.fine(nodo), fine_blocco, saltabile)
        self.dentro(nodo)

    def corpo(self, nodo, variabili, ciclo=None):
        """Il corpo di un if, di un ciclo: se non è un blocco lo diventa,
        così ha la sua annotazione; le variabili del ciclo nascono lì. Di un
        ciclo si segna l'intestazione a ogni giro (la condizione, il passo)."""
        if nodo["kind"] == "CompoundStmt":
            fine_blocco = self.riga(self.fine_token(nodo) - 1)
            if ciclo:
                self.annota_righe(ciclo, self.inizio(nodo) + 1, (0, 1))
            self.registra(variabili, self.inizio(nodo) + 1, fine_blocco)
            self.blocco(nodo)
            return
        da = self.inizio(nodo)
        a = self.fine(nodo)
        self.inserisci(da, "{", (0,))
        if ciclo:
            self.annota_righe(ciclo, da, (0, 1))
        self.registra(variabili, da, self.riga(a - 1))
        self.istruzione(nodo, self.riga(a - 1))
        self.inserisci(a, " }", (2,))

    def dentro(self, nodo):
        """Cerca blocchi e dereferenziazioni dentro un'istruzione."""
        tipo = nodo["kind"]
        parti = nodo.get("inner", [])
        if tipo in CONTROLLO:
            variabili = []
            if tipo == "ForStmt" and parti and parti[0].get("kind") == "DeclStmt":
                variabili = parti[0].get("inner", [])
            if tipo == "CXXForRangeStmt" and len(parti) > 6 and parti[6].get("kind") == "DeclStmt":
                variabili = parti[6].get("inner", [])
            corpi = [parti[0]] if tipo == "DoStmt" else self.rami(nodo)
            for parte in parti:
                if parte in corpi:
                    continue
                if parte:
                    self.cerca(parte)
            ciclo = nodo if tipo != "IfStmt" and tipo != "SwitchStmt" else None
            for c in corpi:
                self.corpo(c, variabili, ciclo)
            return
        if tipo == "CompoundStmt":
            self.blocco(nodo)
            return
        if tipo == "CXXTryStmt":
            # Il blocco del try e quelli dei catch.
            self.blocco(parti[0])
            for gestore in parti[1:]:
                if gestore.get("kind") == "CXXCatchStmt":
                    self.blocco(gestore["inner"][-1])
            return
        self.cerca(nodo)

    def rami(self, nodo):
        """Il corpo di un ciclo; il ramo then e, se c'è, l'else di un if."""
        rami = 2 if nodo.get("hasElse") else 1
        return nodo["inner"][-rami:]

    def cerca(self, nodo, percorsi=True):
        """Le dereferenziazioni (*p, **pp, v[i], p->campo) da controllare, i
        loro percorsi, e le letture da std::cin; non nelle lambda."""
        if not isinstance(nodo, dict) or nodo.get("kind") == "LambdaExpr":
            return
        # &voti[2] prende un indirizzo: non legge la variabile.
        if nodo.get("kind") == "UnaryOperator" and nodo.get("opcode") == "&":
            return
        self.controlla(nodo)
        self.prepara_lettura(nodo)
        if percorsi and nodo.get("kind") in ("UnaryOperator", "ArraySubscriptExpr"):
            d = self.dereferenziazione(nodo)
            if d:
                self.dereferenziazioni.append(d)
                percorsi = False
        for parte in nodo.get("inner", []):
            self.cerca(parte, percorsi)

    def da_macro(self, nodo):
        intervallo = nodo.get("range", {})
        return any("expansionLoc" in intervallo.get(lato, {}) or "spellingLoc" in
                   intervallo.get(lato, {}) for lato in ("begin", "end")) or \
            "offset" not in posizione(intervallo.get("begin", {}))

    def avvolgi(self, nodo, prima, dopo):
        """prima(nodo dopo): nodi annidati che cominciano o finiscono nello
        stesso punto si chiudono nell'ordine giusto."""
        inizio, fine = self.inizio(nodo), self.fine_token(nodo)
        self.inserisci(inizio, prima, (1, -fine))
        self.inserisci(fine, dopo, (1, -inizio))

    def controlla(self, nodo):
        """Nel WebAssembly un puntatore nullo si legge e si scrive senza
        errori: ogni dereferenziazione della lezione passa dal controllo,
        che ferma il programma come il segnale in un terminale."""
        tipo = nodo.get("kind")
        if tipo == "UnaryOperator" and nodo.get("opcode") == "*":
            puntatore = nodo["inner"][0]
        elif tipo == "MemberExpr" and nodo.get("isArrow"):
            puntatore = nodo["inner"][0]
        elif tipo == "ArraySubscriptExpr":
            puntatore = nodo["inner"][0]
        else:
            return
        scoperto = puntatore
        while scoperto.get("kind") == "ParenExpr":
            scoperto = scoperto["inner"][0]
        # this non è mai nullo; un array non è un puntatore.
        if scoperto.get("kind") == "CXXThisExpr" or \
                scoperto.get("castKind") == "ArrayToPointerDecay":
            return
        tipo_puntatore = puntatore.get("type", {}).get("qualType", "")
        # Un puntatore a funzione: *f non legge memoria.
        if "*" not in tipo_puntatore or "(*)" in tipo_puntatore or self.da_macro(puntatore):
            return
        riga = self.riga(self.inizio(nodo))
        # *p e p->campo con p nullo li ferma il controllo del compilatore;
        # p[i] no: l'indirizzo letto non è zero.
        nullo_altrove = "false" if tipo == "ArraySubscriptExpr" else "true"
        self.avvolgi(puntatore, "puntatori_controlla(", f", {riga}, {nullo_altrove})")

    def prepara_lettura(self, nodo):
        """std::cin nella pagina: la riga si legge dal terminale prima che la
        libreria la chieda (mentre legge, la libreria non può aspettare)."""
        tipo = nodo.get("kind")
        flusso = None
        parola = "false"
        if tipo == "CXXOperatorCallExpr" and len(nodo.get("inner", [])) == 3:
            operatore = nodo["inner"][0]
            while operatore.get("kind") == "ImplicitCastExpr":
                operatore = operatore["inner"][0]
            if operatore.get("referencedDecl", {}).get("name") == "operator>>":
                flusso, parola = nodo["inner"][1], "true"
        elif tipo == "CXXMemberCallExpr" and nodo.get("inner"):
            membro = nodo["inner"][0]
            if membro.get("kind") == "MemberExpr" and membro.get("name") in (
                    "get", "getline", "ignore", "peek", "read"):
                flusso = membro["inner"][0]
        elif tipo == "CallExpr" and len(nodo.get("inner", [])) >= 2:
            funzione = nodo["inner"][0]
            while funzione.get("kind") == "ImplicitCastExpr":
                funzione = funzione["inner"][0]
            if funzione.get("referencedDecl", {}).get("name") == "getline":
                flusso = nodo["inner"][1]
        if flusso is None or self.da_macro(flusso):
            return
        tipi = flusso.get("type", {})
        if "istream" not in tipi.get("qualType", "") + tipi.get("desugaredQualType", ""):
            return
        self.avvolgi(flusso, "puntatori_leggendo(", f", {parola})")

    def dereferenziazione(self, nodo):
        """*...*nome oppure nome[numero]: la variabile e il cammino."""
        stelle = 0
        n = nodo
        while n.get("kind") in ("UnaryOperator", "ImplicitCastExpr", "ParenExpr"):
            if n["kind"] == "UnaryOperator":
                if n.get("opcode") != "*":
                    return None
                stelle += 1
            n = n["inner"][0]
        indice = None
        if stelle == 0 and n.get("kind") == "ArraySubscriptExpr":
            base, posto = n["inner"]
            while base.get("kind") in ("ImplicitCastExpr", "ParenExpr"):
                base = base["inner"][0]
            while posto.get("kind") in ("ImplicitCastExpr", "ParenExpr"):
                posto = posto["inner"][0]
            if posto.get("kind") != "IntegerLiteral":
                return None
            indice = int(posto["value"])
            n = base
        if n.get("kind") != "DeclRefExpr" or (stelle == 0 and indice is None):
            return None
        dichiarata = n.get("referencedDecl", {})
        if dichiarata.get("id") not in self.id_locali:
            return None
        inizio = self.inizio(nodo)
        return {"riga": self.riga(inizio),
                "testo": self.sorgente[inizio:self.fine_token(nodo)].decode("utf-8"),
                "locale": self.id_locali[dichiarata["id"]],
                "stelle": stelle, "indice": indice}

    def copia(self):
        pezzi = []
        ultimo = 0
        for byte, _, testo in sorted(self.inserti, key=lambda x: (x[0], x[1])):
            pezzi.append(self.sorgente[ultimo:byte])
            pezzi.append(testo.encode("utf-8"))
            ultimo = byte
        pezzi.append(self.sorgente[ultimo:])
        return b"".join(pezzi)


def main():
    compilatore, lezione, include, copia, dati = sys.argv[1:6]
    # Un errore nella lezione: il compilatore lo dice con il file, la riga e
    # la colonna dell'insegnante; qui non c'è altro da aggiungere.
    lettura = subprocess.run(
        [compilatore, "-std=c++17", "-fsyntax-only", "-I", include, "-Xclang", "-ast-dump=json",
         "-Xclang", "-ast-dump-filter=main", lezione],
        check=False, stdout=subprocess.PIPE)
    if lettura.returncode != 0:
        sys.exit(f"{lezione}: la lezione non si compila (gli errori sono qui sopra).")
    albero = lettura.stdout.decode("utf-8")

    def corpo_di(funzione):
        for parte in funzione.get("inner", []):
            if parte.get("kind") in ("CompoundStmt", "CXXTryStmt"):
                return parte
        return None
    funzioni = [o for o in oggetti_json(albero)
                if o.get("kind") == "FunctionDecl" and o.get("name") == "main" and corpo_di(o)]
    if len(funzioni) != 1:
        sys.exit(f"{lezione}: la lezione non ha una funzione main.")
    with open(lezione, "rb") as file:
        sorgente = file.read()
    s = strumentatore(sorgente)
    corpo = corpo_di(funzioni[0])
    # int main() try { ... } catch (...) { ... }: il blocco del try e quelli
    # dei catch.
    blocchi = [corpo]
    if corpo["kind"] == "CXXTryStmt":
        blocchi = [corpo["inner"][0]] + [p["inner"][-1] for p in corpo["inner"][1:]
                                         if p.get("kind") == "CXXCatchStmt"]
    for b in blocchi:
        # Quando main finisce (col return o arrivando in fondo) la pagina lo sa.
        s.inserisci(s.inizio(b) + 1, " puntatori_lezione puntatori_in_corso;", (0,))
        s.blocco(b)
    nome = os.path.abspath(lezione).replace("\\", "\\\\").replace('"', '\\"')
    with open(copia, "wb") as file:
        file.write(b'#include "registro_web.h"\n#line 1 "' + nome.encode("utf-8") + b'"\n')
        file.write(s.copia())
        # Un posto per ogni variabile di main, dopo la lezione: le sue righe
        # restano quelle del file.
        quante = len(s.locali)
        file.write(f"\npuntatori_viva puntatori_vive[{max(quante, 1)}];\n"
                   f"unsigned puntatori_nate[{max(quante, 1)}];\n"
                   f"extern const int puntatori_quante_vive = {quante};\n".encode("utf-8"))
    with open(dati, "w", encoding="utf-8") as file:
        json.dump({"locali": s.locali, "dereferenziazioni": s.dereferenziazioni}, file,
                  ensure_ascii=True)


if __name__ == "__main__":
    main()
