#!/usr/bin/env python3
"""La lezione per la pagina: una copia del sorgente che, mentre gira, annota
le righe eseguite, ogni chiamata delle sue funzioni con le sue variabili,
i blocchi che prende dallo heap e com'è fatta ogni sua struct, così la
vista per la classe legge il programma vero e non le sue frasi.

Chi legge il codice è il compilatore stesso (il suo albero sintattico in
JSON): nomi, tipi, blocchi e dereferenziazioni vengono da lì, e solo di
quel che l'insegnante ha scritto (non quel che il compilatore aggiunge). Le
intestazioni di sistema incluse all'inizio si leggono una volta sola,
precompilate; quelle dell'insegnante, accanto alla lezione, si annotano come
lei, in copie accanto alla sua. La copia non aggiunge righe: le annotazioni
stanno sulle righe delle istruzioni, e i numeri di riga restano quelli del
file originale. lettore/LEGGIMI.md descrive i dati che ne escono.

Una lezione in C (LEZIONE.c) si legge come C; la copia si compila in C++,
come i registri della vista, con quel che il C++ vuole scritto e il C no
(i cast da void *, int main): cose che non cambiano che cosa fa.

Uso: strumenta_lezione.py COMPILATORE LEZIONE INCLUDE COPIA DATI
  COMPILATORE  em++ (o un altro clang);
  LEZIONE      il sorgente dell'insegnante;
  INCLUDE      la cartella delle sue intestazioni (console.h, ...);
  COPIA        la copia annotata da compilare (le intestazioni annotate
               accanto);
  DATI         la tabella della lezione (main.json) per la pagina.
"""
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

# Le istruzioni che ne contengono altre: la loro riga è l'intestazione.
CONTROLLO = {"IfStmt", "ForStmt", "WhileStmt", "DoStmt", "CXXForRangeStmt", "SwitchStmt"}
CICLI = {"ForStmt", "WhileStmt", "DoStmt", "CXXForRangeStmt"}


def continua(nodo):
    """Un continue che salta alla prossima volta di questo ciclo (non di
    uno dentro di lui)."""
    if not isinstance(nodo, dict):
        return False
    if nodo.get("kind") == "ContinueStmt":
        return True
    if nodo.get("kind") in CICLI:
        return False
    return any(continua(n) for n in nodo.get("inner", []))


# Le etichette: l'annotazione va dopo, dove il salto arriva.
ETICHETTE = {"CaseStmt", "DefaultStmt", "LabelStmt"}
FUNZIONI = {"FunctionDecl", "CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl"}
# Le funzioni di C che leggono da stdin: nella pagina non leggono.
LETTURE_C = {"scanf", "getchar", "gets", "fgets", "getc", "fgetc", "fscanf"}
# Le funzioni di C per lo heap: la lezione le chiama, la pagina le conta.
HEAP_C = {"malloc", "calloc", "realloc", "free"}
# Fin dove arriva una variabile senza fine (un parametro, una globale).
SEMPRE = 1 << 30
# Espressioni che il compilatore aggiunge e che l'insegnante non ha scritto
# lì (un argomento di default sta nella dichiarazione della funzione).
AGGIUNTE = {"CXXDefaultArgExpr", "CXXDefaultInitExpr"}
# Un segno prima di ogni altro allo stesso byte, dopo il punto della riga.
PRIMA = -(1 << 40)
STRUTTURE = {"CXXRecordDecl", "RecordDecl"}
# Parole del C++ che in C sono nomi qualunque (struct nodo *new): nella
# copia, compilata in C++, si chiamano altrimenti. Non quelle che le
# annotazioni usano.
PAROLE_DEL_CXX = {"new", "delete", "class", "this", "template", "typename", "private",
                  "protected", "virtual", "friend", "operator", "namespace", "using", "try",
                  "catch", "throw", "explicit", "mutable", "export", "and", "or", "not",
                  "xor", "bitand", "bitor", "compl", "and_eq", "or_eq", "xor_eq", "not_eq",
                  "static_cast", "const_cast", "dynamic_cast", "typeid", "constexpr",
                  "char16_t", "char32_t", "concept", "requires", "consteval", "constinit",
                  "co_await", "co_yield", "co_return", "char8_t", "alignof", "alignas",
                  "thread_local", "static_assert"}


def posizione(punto):
    """Il byte nel file: per una macro, dove la si usa."""
    return punto.get("expansionLoc", punto)


def tipo_scritto(nodo):
    """Il tipo come lo legge la classe: una lambda senza il percorso del
    file sulla macchina che ha compilato."""
    return re.sub(r"\(lambda at [^)]*:(\d+):\d+\)", r"(lambda della riga \1)",
                  nodo["type"]["qualType"])


def letterale_c(testo):
    """Un testo della lezione come stringa del C++."""
    return json.dumps(testo, ensure_ascii=False)


def conversioni(formato):
    """Quanti valori legge uno scanf dal suo formato ("%d %d": 2); uno se
    il formato non è scritto lì."""
    testo = senza_involucri(formato[0]) if formato else {}
    if testo.get("kind") != "StringLiteral":
        return 1
    valore = testo.get("value", "").replace("%%", "")
    return max(1, len(re.findall(r"%(?!\*)\d*(?:hh|h|ll|l|L|j|z|t)?[^n]", valore)))


def senza_involucri(nodo):
    while nodo.get("kind") in ("ImplicitCastExpr", "ParenExpr") and nodo.get("inner"):
        nodo = nodo["inner"][0]
    return nodo


# I tipi che non hanno niente da distruggere: i numeri, i puntatori (a
# qualunque cosa), gli array di questi.
SCALARI = re.compile(r"(const |volatile )*(unsigned |signed )?(char|short|int|long|long long|"
                     r"bool|_Bool|float|double|long double|wchar_t|char8_t|char16_t|char32_t|"
                     r"__int128)( int)?")


def tipo_semplice(tipo):
    tipo = tipo.strip()
    riferito = re.fullmatch(r"(.*) \(&\)((\[\d+\])+)", tipo)
    if riferito:
        tipo = riferito.group(1)
    tipo = re.sub(r"( ?\[\d*\])+$", "", tipo)
    return bool(re.search(r"\*( const| volatile| __restrict| restrict)*$", tipo)) or \
        bool(re.search(r"\(\*( const)?\)\(.*\)$", tipo)) or bool(SCALARI.fullmatch(tipo))


def tipo_di(nodo):
    tipo = nodo.get("type", {})
    return tipo.get("desugaredQualType", tipo.get("qualType", ""))


def dentro_la_funzione(nodo, tipi):
    """I nodi di quei tipi nel corpo di una funzione, non in una lambda o
    in una classe scritte lì dentro (hanno i loro)."""
    if not isinstance(nodo, dict) or nodo.get("kind") in ("LambdaExpr", "CXXRecordDecl",
                                                          "BlockExpr"):
        return
    if nodo.get("kind") in tipi:
        yield nodo
    for parte in nodo.get("inner", []):
        yield from dentro_la_funzione(parte, tipi)


# Un valore che si calcola senza chiamare niente e senza poter fermare il
# programma (nessun *p, nessuna divisione): la chiamata può uscire prima.
PURI = {"IntegerLiteral", "FloatingLiteral", "CharacterLiteral", "StringLiteral",
        "CXXBoolLiteralExpr", "CXXNullPtrLiteralExpr", "GNUNullExpr", "DeclRefExpr",
        "ImplicitCastExpr", "ParenExpr", "CStyleCastExpr", "ConditionalOperator"}


def puro(nodo):
    tipo = nodo.get("kind")
    if tipo == "UnaryOperator":
        ammesso = nodo.get("opcode") not in ("*", "++", "--")
    elif tipo == "BinaryOperator":
        ammesso = nodo.get("opcode") not in ("/", "%", ",", "=") and \
            not nodo.get("opcode", "").endswith("=") or nodo.get("opcode") in ("==", "!=",
                                                                               "<=", ">=")
    else:
        ammesso = tipo in PURI
    return ammesso and all(puro(n) for n in nodo.get("inner", []))


def tipo_restituito(nodo):
    """Il tipo che la funzione restituisce, come lo scrive il suo tipo; None
    se non è un nome semplice (auto, un puntatore a funzione)."""
    tipo = nodo.get("type", {}).get("qualType", "")
    trovato = re.fullmatch(r"([^()]*?) ?\((.*)\)( const)?( volatile)?( &&?)?( noexcept)?", tipo)
    if not trovato or re.search(r"\bauto\b|decltype|->", tipo) or not trovato.group(1).strip():
        return None
    return trovato.group(1).strip()


class funzione_annotata:
    """Una funzione della lezione mentre la si annota: i suoi posti (uno per
    variabile) e le variabili da segnare come scritte."""

    def __init__(self, numero, nome, riga):
        self.numero = numero
        self.nome = nome
        self.riga = riga
        self.variabili = []
        self.id_posti = {}
        self.senza_valore = set()


class strumentatore:
    def __init__(self, sorgente):
        # Ogni file annotato (la lezione, None, e le sue intestazioni):
        # il testo, gli inserti (byte, ordine, testo), i byte sostituiti da
        # un inserto (da, a) e da quale riga del codice mostrato comincia.
        self.file = {}
        self.intestazioni = []
        self.nuovo_file(None, sorgente, 0)
        self.usa_file(None)
        self.funzioni = []
        self.siti = []
        self.dereferenziazioni = []
        # L'istruzione che si sta leggendo: un guasto la nomina.
        self.istruzione_in_corso = None
        self.vie = 0
        self.via_di = {}
        self.globali = []
        self.statiche = set()
        # Le allocazioni che finiscono in una variabile (p = new ...).
        self.destinazioni = {}
        # Le espressioni scritte (a sinistra di =, sotto ++).
        self.scritte = set()
        # Quel che la vista non disegna, e perché: per la pagina e per la
        # prova leggera.
        self.note = []
        self.strutture = []
        self.puntabili = []
        self.f = None
        self.marca = 0

    def nuovo_file(self, nome, sorgente, prima):
        self.file[nome] = (sorgente, [], [], prima)

    def usa_file(self, nome):
        self.sorgente, self.inserti, self.tolti, self.prima = self.file[nome]

    def riga(self, byte):
        """La riga nel codice che la pagina mostra: la lezione, poi le sue
        intestazioni, ognuna sotto una riga col suo nome."""
        return self.sorgente.count(b"\n", 0, byte) + 1 + self.prima

    def inizio(self, nodo):
        return posizione(nodo["range"]["begin"])["offset"]

    def fine_token(self, nodo):
        fine = posizione(nodo["range"]["end"])
        return fine["offset"] + fine.get("tokLen", 1)

    def testo(self, nodo):
        return self.sorgente[self.inizio(nodo):self.fine_token(nodo)].decode("utf-8")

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

    def sostituisci(self, da, a, testo):
        self.tolti.append((da, a))
        self.inserisci(da, testo)

    def nel_file(self, nodo):
        """Un nodo che sta nel testo della lezione (uno senza posto, come
        un argomento di default di una libreria, no)."""
        intervallo = nodo.get("range", {})
        return all("offset" in posizione(intervallo.get(lato, {})) for lato in ("begin", "end"))

    def nome_da_macro(self, nodo):
        """Una dichiarazione scritta da una macro (il suo nome viene da lì);
        una che finisce con una macro, come p = NULL, è dell'insegnante."""
        punto = nodo.get("loc", {})
        return "expansionLoc" in punto or "spellingLoc" in punto or \
            "offset" not in posizione(punto)

    def da_macro(self, nodo):
        intervallo = nodo.get("range", {})
        return any("expansionLoc" in intervallo.get(lato, {}) or "spellingLoc" in
                   intervallo.get(lato, {}) for lato in ("begin", "end")) or \
            "offset" not in posizione(intervallo.get("begin", {}))

    # Le righe e i punti.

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

    def annota_righe(self, nodo, byte, ordine=(1,), fine="; "):
        """Un punto della lezione: le sue righe, e dove sta nel file (una
        variabile è viva se la sua funzione è oltre la dichiarazione e
        dentro il suo blocco)."""
        da, a = self.righe_di(nodo)
        sito = len(self.siti)
        self.siti.append({"da": da, "a": a, "byte": self.inizio(nodo), "funzione": self.f.numero})
        self.inserisci(byte, f"puntatori_passo<{sito}, {da}>(puntatori_c){fine}", ordine)
        return sito

    def annota_intestazione(self, ciclo, byte, fine_corpo):
        """L'intestazione di un ciclo, a ogni giro. Di un for col suo passo
        (i++), alla fine del corpo: l'ultima istruzione del corpo si vede con
        le sue variabili ancora vive e prima che il passo cambi quella del
        ciclo, e il passo e la condizione sono il passo dell'intestazione;
        con un continue nel corpo, subito prima del passo. Degli altri cicli,
        all'inizio del corpo."""
        parti = ciclo.get("inner", [])
        if ciclo["kind"] == "ForStmt" and len(parti) == 5 and parti[3].get("kind"):
            if continua(parti[4]):
                self.annota_righe(ciclo, self.inizio(parti[3]), (0,), fine=", ")
                return
            # Un punto suo, alla fine del corpo: lì le variabili del corpo
            # sono vive.
            da, a = self.righe_di(ciclo)
            sito = len(self.siti)
            self.siti.append({"da": da, "a": a, "byte": fine_corpo, "funzione": self.f.numero})
            self.inserisci(fine_corpo, f" puntatori_passo<{sito}, {da}>(puntatori_c);", (1,))
        else:
            self.annota_righe(ciclo, byte, (0, 1))

    # Le variabili.

    def registra(self, dichiarazioni, byte, dopo, entro, fine_blocco):
        """Ogni variabile ha il suo posto nella chiamata: lo scrive la
        dichiarazione, due scritture senza oggetti da distruggere."""
        legate = []
        for d in dichiarazioni:
            if d.get("kind") == "DecompositionDecl":
                # auto [a, b] = ...: ogni nome è una variabile da disegnare.
                legate += [{"kind": "VarDecl", "name": b["name"], "id": b["id"], "loc": b["loc"],
                            "type": b.get("type") or (b.get("inner") or [{}])[0].get("type") or
                            {"qualType": "auto"}, "init": True} for b in d.get("inner", [])
                           if b.get("kind") == "BindingDecl" and b.get("name")]
        for d in list(dichiarazioni) + legate:
            if d.get("kind") not in ("VarDecl", "ParmVarDecl") or not d.get("name") or \
                    d.get("storageClass") == "extern" or d["name"].startswith("__"):
                continue
            tipo = tipo_scritto(d)
            if d.get("storageClass") == "static" or d.get("tls"):
                # Una static vive quanto il programma: è una globale col nome
                # della sua funzione, che nasce la prima volta che gira.
                numero = len(self.globali)
                self.globali.append({"nome": d["name"], "tipo": tipo, "di": self.f.nome,
                                     "riga": self.riga(posizione(d["loc"])["offset"])})
                self.statiche.add(numero)
                self.inserisci(byte, f" puntatori_globali[{numero}] = {{&{d['name']}, "
                               f"&puntatori_descrizione_di<decltype({d['name']})>}};")
                continue
            numero = len(self.f.variabili)
            v = {"nome": d["name"], "tipo": tipo, "riga": self.riga(posizione(d["loc"])["offset"]),
                 "fine": fine_blocco, "dopo": dopo, "entro": entro}
            self.f.variabili.append(v)
            # int v[n]: la sua dimensione si sa solo mentre gira; la vista
            # lo dice, e la lezione si compila come nel terminale.
            if re.search(r"\[(?!\d*\])[^\]]*\]", tipo):
                v["non_registrata"] = "un array di lunghezza variabile"
                continue
            self.f.id_posti[d["id"]] = numero
            # int n; senza valore: finché un'istruzione non la scrive, la
            # vista non mostra i suoi byte (sono quelli di prima).
            scritta = "true"
            if d.get("kind") == "VarDecl" and "init" not in d and "&" not in tipo and \
                    d.get("storageClass") != "static":
                self.f.senza_valore.add(d["id"])
                scritta = "false"
            self.inserisci(byte, f" puntatori_registra<decltype({d['name']})>("
                           f"puntatori_posti[{numero}], {d['name']}, {scritta});")

    def blocco(self, nodo):
        """Un blocco { ... }: ogni istruzione annotata, ogni dichiarazione
        registrata."""
        fine_blocco = self.riga(self.fine_token(nodo) - 1)
        for istruzione in nodo.get("inner", []):
            self.istruzione(istruzione, fine_blocco, self.fine_token(nodo))

    def istruzione(self, nodo, fine_blocco, byte_fine):
        tipo = nodo["kind"]
        if tipo in ETICHETTE:
            self.istruzione(nodo["inner"][-1], fine_blocco, byte_fine)
            return
        solo_tipi = ("CXXRecordDecl", "RecordDecl", "TypedefDecl", "TypeAliasDecl", "UsingDecl",
                     "EnumDecl")
        if tipo == "DeclStmt" and all(d.get("kind") in solo_tipi for d in nodo.get("inner", [])):
            # Una struct dentro una funzione: non è un'istruzione.
            for d in nodo.get("inner", []):
                self.struttura(d)
            return
        self.marca = self.inizio(nodo)
        self.annota_righe(nodo, self.inizio(nodo))
        if tipo == "DeclStmt":
            for d in nodo.get("inner", []):
                self.struttura(d)
            self.registra(nodo.get("inner", []), self.fine(nodo), self.inizio(nodo), byte_fine,
                          fine_blocco)
        self.dentro(nodo)

    def corpo(self, nodo, variabili, ciclo=None):
        """Il corpo di un if, di un ciclo: se non è un blocco lo diventa,
        così ha la sua annotazione; le variabili del ciclo nascono lì. Di un
        ciclo si segna l'intestazione a ogni giro (la condizione, il passo)."""
        dopo = entro = None
        if ciclo:
            dopo, entro = self.inizio(ciclo) - 1, self.fine_token(ciclo)
        if nodo["kind"] == "CompoundStmt":
            fine_blocco = self.riga(self.fine_token(nodo) - 1)
            if ciclo:
                self.annota_intestazione(ciclo, self.inizio(nodo) + 1, self.fine_token(nodo) - 1)
            self.registra(variabili, self.inizio(nodo) + 1, dopo, entro, fine_blocco)
            self.blocco(nodo)
            return
        da = self.inizio(nodo)
        a = self.fine(nodo)
        self.inserisci(da, "{", (0,))
        if ciclo:
            self.annota_intestazione(ciclo, da, a)
        self.registra(variabili, da, dopo, entro, self.riga(a - 1))
        self.istruzione(nodo, self.riga(a - 1), a)
        self.inserisci(a, " }", (2,))

    def dentro(self, nodo):
        """Cerca blocchi e dereferenziazioni dentro un'istruzione."""
        tipo = nodo["kind"]
        parti = nodo.get("inner", [])
        if tipo in CONTROLLO:
            variabili = []
            if tipo == "ForStmt" and parti and parti[0].get("kind") == "DeclStmt":
                variabili = parti[0].get("inner", [])
            corpi = [parti[0]] if tipo == "DoStmt" else self.rami(nodo)
            da_cercare = [p for p in parti if p not in corpi]
            if tipo == "CXXForRangeStmt":
                # Dell'intestazione l'insegnante ha scritto la variabile e
                # quel che scorre (l'inizializzazione della nascosta
                # __range1); il resto sono le variabili nascoste del
                # compilatore (__begin1, __end1) e quel che le usa.
                dichiarate = [d for p in da_cercare if p.get("kind") == "DeclStmt"
                              for d in p.get("inner", [])]
                variabili = [d for d in dichiarate if not d.get("isImplicit")]
                da_cercare = [(d.get("inner") or [{}])[0] for d in dichiarate
                              if d.get("isImplicit") and d.get("name", "").startswith("__range")]
            ciclo = nodo if tipo != "IfStmt" and tipo != "SwitchStmt" else None
            # Prima i corpi: le variabili del ciclo (for (nodo *c = ...))
            # si registrano lì, e l'intestazione le usa (c = c->prossimo).
            marca = self.marca
            for c in corpi:
                self.corpo(c, variabili, ciclo)
            self.marca = marca
            for parte in da_cercare:
                if parte:
                    self.istruzione_in_corso = parte
                    self.cerca(parte)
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
        self.istruzione_in_corso = nodo
        self.cerca(nodo)

    def rami(self, nodo):
        """Il corpo di un ciclo; il ramo then e, se c'è, l'else di un if."""
        rami = 2 if nodo.get("hasElse") else 1
        return nodo["inner"][-rami:]

    # Dentro le espressioni.

    def cerca(self, nodo, percorsi=True):
        """Le dereferenziazioni (*p, **pp, v[i], p->campo) da controllare, i
        loro percorsi, lo heap, le letture da std::cin, le variabili scritte;
        non nelle lambda."""
        if not isinstance(nodo, dict) or nodo.get("kind") in AGGIUNTE | {None} or \
                nodo.get("isImplicit") or not self.nel_file(nodo):
            return
        tipo = nodo["kind"]
        if tipo == "LambdaExpr":
            self.lambda_(nodo)
            return
        # Una variabile letta e basta non diventa scritta.
        if tipo == "ImplicitCastExpr" and nodo.get("castKind") == "LValueToRValue" and \
                senza_involucri(nodo["inner"][0]).get("kind") == "DeclRefExpr":
            return
        if tipo == "DeclRefExpr":
            self.scritta(nodo)
            return
        # &voti[2] prende un indirizzo: non legge la variabile.
        if tipo == "UnaryOperator" and nodo.get("opcode") == "&":
            for parte in nodo.get("inner", []):
                self.indirizzi_presi(parte)
            return
        self.scritture_di(nodo)
        self.dentro_l_array(nodo)
        if percorsi and tipo in ("UnaryOperator", "ArraySubscriptExpr", "MemberExpr"):
            d = self.dereferenziazione(nodo)
            if d:
                self.dereferenziazioni.append(d)
                percorsi = False
        self.controlla(nodo)
        self.divisore(nodo)
        self.prepara_lettura(nodo)
        self.lettura_c(nodo)
        self.heap(nodo)
        for parte in nodo.get("inner", []):
            self.cerca(parte, percorsi)

    def scritture_di(self, nodo):
        """Le espressioni che un'istruzione scrive: a sinistra di =, +=, ...,
        sotto ++ e --."""
        tipo = nodo.get("kind")
        if tipo in ("BinaryOperator", "CompoundAssignOperator") and nodo.get("inner") and \
                (tipo == "CompoundAssignOperator" or nodo.get("opcode") == "="):
            self.scritte.add(senza_involucri(nodo["inner"][0]).get("id"))
        elif tipo == "UnaryOperator" and nodo.get("opcode") in ("++", "--") and nodo.get("inner"):
            self.scritte.add(senza_involucri(nodo["inner"][0]).get("id"))
        elif tipo == "CXXOperatorCallExpr" and len(nodo.get("inner", [])) == 3 and \
                senza_involucri(nodo["inner"][0]).get("referencedDecl", {}).get("name") == \
                "operator>>":
            # cin >> voti[i]
            self.scritte.add(senza_involucri(nodo["inner"][2]).get("id"))

    def dentro_l_array(self, nodo):
        """voti[i] = ...: una scrittura oltre la fine di un array della
        lezione, o di un blocco dello heap attraverso la variabile che ne
        tiene l'inizio, ferma il programma lì, col nome e la misura (nel
        terminale se ne accorge più tardi, o mai)."""
        if nodo.get("kind") != "ArraySubscriptExpr" or nodo.get("id") not in self.scritte or \
                len(nodo.get("inner", [])) != 2 or self.da_macro(nodo):
            return
        base, indice = nodo["inner"]
        riga = self.riga(self.inizio(nodo))
        if base.get("castKind") == "LValueToRValue":
            # p[i] = ..., con p una variabile: se p è l'inizio di un blocco
            # dello heap, l'indice deve stare nel blocco.
            puntatore = senza_involucri(base)
            if puntatore.get("kind") == "DeclRefExpr" and \
                    "*" in puntatore.get("type", {}).get("qualType", ""):
                nome = self.testo(puntatore)
                self.avvolgi(indice, f"puntatori_nel_blocco({nome}, ",
                             f", {riga}, {letterale_c(nome)})")
            return
        if base.get("castKind") != "ArrayToPointerDecay":
            return
        array = senza_involucri(base)
        misura = re.fullmatch(r".*\[(\d+)\]", array.get("type", {}).get("qualType", ""))
        if array.get("kind") != "DeclRefExpr" or not misura:
            return
        nome = self.testo(array)
        self.avvolgi(indice, f"puntatori_dentro<{misura.group(1)}>(",
                     f', {riga}, "{nome}")')

    def lambda_(self, nodo):
        """Una lambda: il suo corpo è una funzione, con la sua cornice
        ("lambda della riga N") e i suoi parametri; le catture no."""
        classe = next((d for d in nodo.get("inner", []) if d.get("kind") == "CXXRecordDecl"), {})
        chiamata = next((m for m in classe.get("inner", []) if m.get("kind") == "CXXMethodDecl"
                         and m.get("name") == "operator()"), None)
        if chiamata is None:
            return
        riga = self.riga(self.inizio(nodo))
        marca = self.marca
        self.funzione({"kind": "FunctionDecl", "name": f"lambda della riga {riga}",
                       "loc": nodo["range"]["begin"], "range": nodo["range"],
                       "inner": chiamata.get("inner", [])}, modello=True)
        self.marca = marca

    def indirizzi_presi(self, nodo):
        """&n, &v[2], &s.campo: la variabile sotto diventa scritta."""
        if not isinstance(nodo, dict):
            return
        if nodo.get("kind") == "DeclRefExpr":
            self.scritta(nodo)
        for parte in nodo.get("inner", []):
            self.indirizzi_presi(parte)

    def scritta(self, nodo):
        """Una variabile senza valore usata non solo per leggerla (scritta,
        il suo indirizzo preso, passata per riferimento): da qui i suoi
        byte sono veri."""
        dichiarata = nodo.get("referencedDecl", {}).get("id")
        if dichiarata in self.f.senza_valore:
            self.inserisci(self.marca, f"puntatori_scritta(puntatori_posti"
                           f"[{self.f.id_posti[dichiarata]}]); ", (1, PRIMA))

    def avvolgi(self, nodo, prima, dopo):
        """prima(nodo dopo): nodi annidati che cominciano o finiscono nello
        stesso punto si chiudono nell'ordine giusto."""
        inizio, fine = self.inizio(nodo), self.fine_token(nodo)
        self.inserisci(inizio, prima, (1, -fine))
        self.inserisci(fine, dopo, (1, -inizio))

    def controlla(self, nodo):
        """Nel WebAssembly un puntatore nullo si legge e si scrive senza
        errori: ogni dereferenziazione della lezione passa dal controllo,
        che ferma il programma come il segnale in un terminale; e, se è un
        percorso, ne annota l'indirizzo mentre gira."""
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
        via, variabile = self.via_di.get(nodo.get("id"), (-1, None))
        # La prima via di un percorso annota anche dove sta la sua variabile.
        dove = f", __builtin_addressof({variabile})" if variabile else ""
        # Se è nullo, il programma si ferma dicendo l'istruzione (corta e
        # senza cout, se no la dereferenziazione) e il puntatore, come li
        # ha scritti.
        self.avvolgi(puntatore, f"puntatori_controlla<{via}>(",
                     f", {riga}, {nullo_altrove}, "
                     f"{letterale_c(self.parole_dell_istruzione(nodo))}, "
                     f"{letterale_c(self.testo(senza_involucri(puntatore)))}{dove})")

    def parole_dell_istruzione(self, nodo):
        """L'istruzione che contiene nodo, come l'ha scritta la lezione, se è
        corta e senza cout; se no nodo stesso."""
        fuori = self.istruzione_in_corso
        istruzione = self.testo(fuori).rstrip(";").strip() if fuori and \
            self.inizio(fuori) <= self.inizio(nodo) and \
            self.fine_token(nodo) <= self.fine_token(fuori) else ""
        if not istruzione or len(istruzione) > 60 or \
                any(c in istruzione for c in ("\n", "<<", ">>", '"')):
            istruzione = self.testo(nodo)
        return istruzione

    def divisore(self, nodo):
        """a / b e a % b fra interi: se b vale zero il programma si ferma
        (lo controlla il compilatore), e dice l'istruzione e il divisore."""
        if nodo.get("kind") not in ("BinaryOperator", "CompoundAssignOperator") or \
                nodo.get("opcode") not in ("/", "%", "/=", "%=") or \
                len(nodo.get("inner", [])) != 2 or self.da_macro(nodo):
            return
        divisore = nodo["inner"][1]
        tipo = divisore.get("type", {}).get("qualType", "")
        if not re.search(r"\b(int|long|short|char|unsigned|size_t|int\d+_t|uint\d+_t)\b", tipo) \
                or "*" in tipo or self.da_macro(divisore):
            return
        riga = self.riga(self.inizio(nodo))
        self.avvolgi(divisore, "puntatori_divisore(",
                     f", {letterale_c(self.parole_dell_istruzione(nodo))}, "
                     f"{letterale_c(self.testo(senza_involucri(divisore)))}, {riga})")

    def variabile_sotto(self, nodo):
        """Il nome della variabile della lezione che un'espressione è, se lo
        è (p, (p), non p + 1)."""
        trovato = self.passi_di(nodo)
        return trovato[0].get("name") if trovato and not trovato[1] else None

    def destinazione(self, nodo, variabile):
        """p = new ..., int *p = (int *)malloc(...): il blocco sa quale
        variabile l'ha ricevuto."""
        while nodo.get("kind") in ("ImplicitCastExpr", "ParenExpr", "CStyleCastExpr",
                                   "CXXStaticCastExpr", "CXXReinterpretCastExpr",
                                   "ExprWithCleanups") and nodo.get("inner"):
            nodo = nodo["inner"][-1]
        if variabile and nodo.get("id"):
            self.destinazioni[nodo["id"]] = variabile

    def heap(self, nodo):
        """new, delete, malloc e free della lezione: la pagina sa dove sta
        ogni blocco, quanto è grande, quando torna libero, e quale variabile
        l'ha ricevuto e quale l'ha reso (se il codice lo dice)."""
        tipo = nodo.get("kind")
        riga = self.riga(self.inizio(nodo))
        if tipo == "BinaryOperator" and nodo.get("opcode") == "=" and len(nodo["inner"]) == 2:
            self.destinazione(nodo["inner"][1], self.variabile_sotto(nodo["inner"][0]))
        elif tipo == "VarDecl" and nodo.get("inner") and nodo.get("id") in self.f.id_posti:
            self.destinazione(nodo["inner"][-1], nodo.get("name"))
        variabile = self.destinazioni.get(nodo.get("id"))
        dove = f", __builtin_addressof({variabile})" if variabile else ""
        if tipo == "CXXNewExpr" and not self.da_macro(nodo):
            parametri = nodo.get("operatorNewDecl", {}).get("type", {}).get("qualType", "")
            # new (dove) T: la memoria è già di qualcuno.
            if "," in parametri:
                return
            array = "true" if nodo.get("isArray") else "false"
            if nodo.get("isArray") and nodo.get("inner"):
                self.avvolgi(nodo["inner"][0], "puntatori_quanti(", ")")
            self.avvolgi(nodo, "puntatori_nuovo(", f", {riga}, {array}{dove})")
        elif tipo == "CXXDeleteExpr" and nodo.get("inner") and not self.da_macro(nodo):
            da = self.variabile_sotto(nodo["inner"][0])
            da = f", __builtin_addressof({da})" if da else ""
            self.avvolgi(nodo["inner"][0], "puntatori_libera(", f", {riga}{da})")
        elif tipo == "CallExpr" and nodo.get("inner"):
            chiamata = senza_involucri(nodo["inner"][0])
            nome = chiamata.get("referencedDecl", {}).get("name")
            if chiamata.get("kind") == "DeclRefExpr" and nome in HEAP_C and \
                    not self.da_macro(chiamata) and not self.da_macro(nodo):
                self.sostituisci(self.inizio(chiamata), self.fine_token(chiamata),
                                 f"puntatori_heap<{riga}>::{nome}")
                # L'ultimo argomento, prima della parentesi: chi riceve il
                # blocco, o chi lo rende (free(p)).
                if nome == "free" and len(nodo["inner"]) == 2:
                    da = self.variabile_sotto(nodo["inner"][1])
                    dove = f", __builtin_addressof({da})" if da else ""
                if dove:
                    fine = posizione(nodo["range"]["end"])["offset"]
                    self.inserisci(fine, dove, (2,))

    def lettura_c(self, nodo):
        """scanf, getchar, fgets(..., stdin): nella pagina il terminale dà
        allo standard input, prima della lettura, le righe che vuole (mentre
        la libreria legge, non si può aspettare lo studente)."""
        if nodo.get("kind") != "CallExpr" or not nodo.get("inner") or self.da_macro(nodo):
            return
        chiamata = senza_involucri(nodo["inner"][0])
        nome = chiamata.get("referencedDecl", {}).get("name")
        if chiamata.get("kind") != "DeclRefExpr" or nome not in LETTURE_C:
            return
        if nome not in ("scanf", "getchar", "gets") and \
                '"name": "stdin"' not in json.dumps(nodo["inner"][1:]):
            return
        quante = 0
        if nome in ("gets", "fgets"):
            quante = -1
        elif nome in ("scanf", "fscanf"):
            quante = conversioni(nodo["inner"][1 if nome == "scanf" else 2:][:1])
        self.avvolgi(nodo, f"(puntatori_leggendo_c({quante}), ", ")")

    def prepara_lettura(self, nodo):
        """std::cin nella pagina: la riga si legge dal terminale prima che la
        libreria la chieda (mentre legge, la libreria non può aspettare)."""
        tipo = nodo.get("kind")
        flusso = None
        parola = "false"
        if tipo == "CXXOperatorCallExpr" and len(nodo.get("inner", [])) == 3:
            operatore = senza_involucri(nodo["inner"][0])
            if operatore.get("referencedDecl", {}).get("name") == "operator>>":
                flusso, parola = nodo["inner"][1], "true"
        elif tipo == "CXXMemberCallExpr" and nodo.get("inner"):
            membro = nodo["inner"][0]
            if membro.get("kind") == "MemberExpr" and membro.get("name") in (
                    "get", "getline", "ignore", "peek", "read"):
                flusso = membro["inner"][0]
        elif tipo == "CallExpr" and len(nodo.get("inner", [])) >= 2:
            funzione = senza_involucri(nodo["inner"][0])
            if funzione.get("referencedDecl", {}).get("name") == "getline":
                flusso = nodo["inner"][1]
        if flusso is None or self.da_macro(flusso):
            return
        tipi = flusso.get("type", {})
        if "istream" not in tipi.get("qualType", "") + tipi.get("desugaredQualType", ""):
            return
        self.avvolgi(flusso, "puntatori_leggendo(", f", {parola})")

    def dereferenziazione(self, nodo):
        """Un percorso da una variabile: *p, **pp, v[2], p->campo,
        a->b->c, *tre[1]. La variabile e i passi, dal primo: "via" segue un
        puntatore (l'indirizzo seguito si annota mentre gira), "indice" un
        elemento di un array, "campo" un campo di una struct."""
        trovato = self.passi_di(nodo)
        if not trovato:
            return None
        variabile, passi = trovato
        if not any("via" in p or "indice" in p for p in passi):
            return None
        # Le vie si numerano solo per un percorso intero: la prima annota
        # anche dove sta la variabile, così si sa in quale chiamata girava.
        vie = []
        for p in passi:
            if "via" in p:
                nodo_via = p.pop("via")
                self.via_di[nodo_via["id"]] = (self.vie, variabile["name"] if not vie else None)
                p["via"] = self.vie
                vie.append(self.vie)
                self.vie += 1
        inizio = self.inizio(nodo)
        return {"riga": self.riga(inizio), "testo": self.testo(nodo),
                "funzione": self.f.numero, "posto": self.f.id_posti[variabile["id"]],
                "passi": passi, "vie": vie}

    def passi_di(self, nodo):
        """La variabile e i passi di un'espressione, o None se non è un
        percorso (una chiamata, un indice che non è un numero, ...)."""
        n = nodo
        while n.get("kind") in ("ImplicitCastExpr", "ParenExpr") and n.get("inner"):
            n = n["inner"][0]
        tipo = n.get("kind")
        if tipo == "DeclRefExpr":
            dichiarata = n.get("referencedDecl", {})
            if dichiarata.get("id") not in self.f.id_posti:
                return None
            return dichiarata, []
        if tipo == "UnaryOperator" and n.get("opcode") == "*":
            sotto = self.passi_di(n["inner"][0])
            return sotto and (sotto[0], sotto[1] + [{"via": n}])
        if tipo == "ArraySubscriptExpr" and len(n.get("inner", [])) == 2:
            base, posto = n["inner"]
            posto = senza_involucri(posto)
            if posto.get("kind") != "IntegerLiteral":
                return None
            sotto = self.passi_di(base)
            if not sotto:
                return None
            indice = int(posto["value"])
            # Un array: il suo elemento; un puntatore: l'elemento dove porta.
            if base.get("castKind") == "ArrayToPointerDecay":
                return sotto[0], sotto[1] + [{"indice": indice}]
            return sotto[0], sotto[1] + [{"via": n, "piu": indice}]
        if tipo == "MemberExpr" and n.get("name") and n.get("inner"):
            if "bound member function" in n.get("type", {}).get("qualType", ""):
                return None
            sotto = self.passi_di(n["inner"][0])
            if not sotto:
                return None
            campo = {"campo": n["name"]}
            return sotto[0], sotto[1] + ([{"via": n}, campo] if n.get("isArrow") else [campo])
        return None

    # Le struct, le funzioni, le globali.

    def struttura(self, nodo):
        """Una struct della lezione dice com'è fatta: nome, dimensione, e
        ogni campo con la sua posizione (le calcola il compilatore)."""
        if nodo.get("kind") not in STRUTTURE or not nodo.get("completeDefinition") or \
                not nodo.get("name") or nodo.get("tagUsed") not in ("struct", "class") or \
                self.da_macro(nodo):
            return
        nome = nodo["name"]
        campi = []
        for parte in nodo.get("inner", []):
            if parte.get("kind") == "FieldDecl" and parte.get("name") and \
                    not parte.get("isBitfield") and "&" not in parte["type"]["qualType"]:
                c = parte["name"]
                campi.append(f'{{"{c}", offsetof({nome}, {c}), '
                             f'&puntatori_descrizione_di<decltype({nome}::{c})>}}')
            elif parte.get("kind") in STRUTTURE and not parte.get("isImplicit"):
                self.struttura(parte)
            elif parte.get("kind") in FUNZIONI:
                self.funzione(parte, nome + "::")
        self.strutture.append(nome)
        self.inserisci(self.inizio({"range": {"begin": nodo["range"]["end"]}}),
                       "public: static int puntatori_struttura() noexcept { "
                       # Una classe coi campi privati e pubblici: il compilatore
                       # sa lo stesso dove stanno.
                       '_Pragma("clang diagnostic push") '
                       '_Pragma("clang diagnostic ignored \\"-Winvalid-offsetof\\"") '
                       'static const int puntatori_n = '
                       f'puntatori_nuova_struttura("{nome}", sizeof({nome}), '
                       f'{{{", ".join(campi)}}}); '
                       '_Pragma("clang diagnostic pop") return puntatori_n; } ')

    def funzione(self, nodo, classe="", spazio="", modello=False):
        """Una funzione della lezione; una che il lettore non sa leggere si
        compila com'è, senza annotazioni, e la vista lo dice."""
        prima = self.stato()
        try:
            self.funzione_annotata(nodo, classe, spazio, modello)
        except Exception as errore:  # noqa: B902 (un costrutto mai visto)
            self.ripristina(prima)
            nome = spazio + classe + nodo.get("name", "")
            riga = self.riga(posizione(nodo.get("loc", {})).get("offset", 0))
            self.note.append({"riga": riga, "testo": f"la funzione {nome} (riga {riga}) non è "
                              "disegnata: il suo codice ha un costrutto che la vista non sa "
                              f"ancora leggere ({type(errore).__name__}); gira lo stesso."})

    def stato(self):
        return (len(self.inserti), len(self.tolti), len(self.funzioni), len(self.siti),
                len(self.dereferenziazioni), self.vie, len(self.globali), set(self.statiche),
                len(self.strutture), len(self.puntabili), self.f, self.marca)

    def ripristina(self, stato):
        (inserti, tolti, funzioni, siti, dereferenziazioni, self.vie, globali, self.statiche,
         strutture, puntabili, self.f, self.marca) = stato
        del self.inserti[inserti:], self.tolti[tolti:], self.funzioni[funzioni:]
        del self.siti[siti:], self.dereferenziazioni[dereferenziazioni:]
        del self.globali[globali:], self.strutture[strutture:], self.puntabili[puntabili:]

    def funzione_annotata(self, nodo, classe, spazio, modello):
        """Una funzione della lezione: una cornice sulla pila, con un posto
        per ogni parametro e variabile."""
        corpo = None
        for parte in nodo.get("inner", []):
            if parte.get("kind") in ("CompoundStmt", "CXXTryStmt"):
                corpo = parte
        if corpo is None or nodo.get("isImplicit") or self.da_macro(corpo):
            return
        nome = nodo.get("name", "")
        if not classe and nodo["kind"] != "FunctionDecl":
            # Definita fuori dalla sua classe: Classe::metodo.
            prima = self.sorgente[self.inizio(nodo):posizione(nodo["loc"])["offset"]]
            trovata = re.search(rb"(\w+)\s*::\s*~?\s*$", prima)
            classe = trovata.group(1).decode("utf-8") + "::" if trovata else ""
        f = funzione_annotata(len(self.funzioni), spazio + classe + nome,
                              self.riga(posizione(nodo["loc"])["offset"]))
        self.funzioni.append(f)
        fuori, self.f = self.f, f
        parametri = [p for p in nodo.get("inner", []) if p.get("kind") == "ParmVarDecl"]
        if nodo["kind"] == "FunctionDecl" and not classe and nome != "main" and not modello:
            self.puntabili.append(spazio + nome)
        # Un metodo ha this: un puntatore all'oggetto, come un parametro.
        con_this = nodo["kind"] != "FunctionDecl" and nodo.get("storageClass") != "static" and \
            classe
        # int main() try { ... } catch (...) { ... }: il blocco del try e
        # quelli dei catch, ognuno con la sua cornice.
        blocchi = [corpo]
        if corpo["kind"] == "CXXTryStmt":
            blocchi = [corpo["inner"][0]] + [p["inner"][-1] for p in corpo["inner"][1:]
                                             if p.get("kind") == "CXXCatchStmt"]
        for b in blocchi:
            inizio = self.inizio(b) + 1
            segnaposto = len(self.inserti)
            self.inserisci(inizio, "", (0,))
            if b is blocchi[0]:
                if con_this:
                    f.variabili.append({"nome": "this", "tipo": classe[:-2] + " *",
                                        "riga": f.riga, "fine": self.riga(self.fine_token(b) - 1),
                                        "dopo": -1, "entro": SEMPRE})
                    self.inserisci(inizio, f" puntatori_registra<decltype(this)>(puntatori_posti"
                                   f"[{len(f.variabili) - 1}], puntatori_questo, true);")
                self.registra(parametri, inizio, -1, SEMPRE, self.riga(self.fine_token(b) - 1))
            self.blocco(b)
            # Una chiamata che esce con una scrittura, dove si può; se no
            # con un oggetto che se ne va da sé.
            leggera = len(blocchi) == 1 and nome != "main" and not modello and \
                self.esce_con_scritture(nodo, b)
            tipo = "puntatori_cornice_leggera" if leggera else "puntatori_cornice_di"
            cornice = f" {tipo}<{f.numero}, {max(len(f.variabili), 1)}> puntatori_c;"
            if nome == "main" and not classe and not spazio:
                cornice += " puntatori_lezione puntatori_in_corso;"
            # Solo nomi puntatori_...: una macro dell'insegnante (#define
            # posti 30) non li tocca.
            cornice += " [[maybe_unused]] auto &puntatori_posti = puntatori_posti_di(puntatori_c);"
            if con_this and b is blocchi[0]:
                cornice += " auto *const puntatori_questo = this;"
            self.inserti[segnaposto] = (inizio, (0,), cornice)
        self.f = fuori

    def esce_con_scritture(self, nodo, corpo):
        """Annota le uscite della funzione con la scrittura che la toglie
        dalla cima, se tutte si possono scrivere così: nessuna variabile da
        distruggere, e ogni return di un numero o di un puntatore (quel che
        resta da fare dopo, se no, girerebbe con la chiamata già tolta)."""
        restituito = tipo_restituito(nodo)
        if restituito is None:
            return False
        for d in dentro_la_funzione(corpo, {"VarDecl"}):
            if d.get("storageClass") not in ("static", "extern") and not tipo_semplice(tipo_di(d)):
                return False
        ritorni = list(dentro_la_funzione(corpo, {"ReturnStmt"}))
        uscite = []
        for r in ritorni:
            # return NULL; sì (finisce con una macro), un return scritto da
            # una macro no.
            inizio = r.get("range", {}).get("begin", {})
            if "expansionLoc" in inizio or "spellingLoc" in inizio or not self.nel_file(r):
                return False
            valore = r.get("inner", [None])[0]
            if valore is None or puro(valore):
                uscite.append((r, None))
                continue
            if self.da_macro(valore) or not self.nel_file(valore) or \
                    valore.get("kind") in ("ExprWithCleanups", "InitListExpr") or \
                    (restituito != "void" and not tipo_semplice(tipo_di(valore))) or \
                    "(" in tipo_di(valore):
                return False
            uscite.append((r, valore))
        for r, valore in uscite:
            if valore is None:
                # return; (o return di un valore puro, NULL) dentro un blocco
                # suo, dopo il suo passo.
                self.inserisci(self.inizio(r), "{ puntatori_esce(puntatori_c); ", (3,))
                self.inserisci(self.fine(r), " }", (-1,))
            elif restituito == "void":
                self.avvolgi_fuori(valore, "(", ", puntatori_esce(puntatori_c))")
            else:
                self.avvolgi_fuori(valore, f"puntatori_ritorna<{restituito}>(puntatori_c, ", ")")
        # La fine del corpo, dopo l'ultima istruzione.
        self.inserisci(self.fine_token(corpo) - 1, " puntatori_esce(puntatori_c); ", (3,))
        return True

    def avvolgi_fuori(self, nodo, prima, dopo):
        """Come avvolgi, ma fuori da ogni altro involucro che comincia o
        finisce nello stesso punto (il cast di una lezione in C)."""
        inizio, fine = self.inizio(nodo), self.fine_token(nodo)
        self.inserisci(inizio, prima, (-1, -fine))
        self.inserisci(fine, dopo, (2, -inizio))

    def globale(self, nodo, spazio=""):
        if nodo.get("storageClass") == "extern" or not nodo.get("name") or \
                nodo["name"].startswith("__") or "&" in nodo["type"]["qualType"]:
            return
        self.globali.append({"nome": spazio + nodo["name"], "tipo": tipo_scritto(nodo),
                             "riga": self.riga(posizione(nodo["loc"])["offset"])})

    def dichiarazioni(self, parti, spazio=""):
        for d in parti:
            if d.get("isImplicit") or "range" not in d or self.nome_da_macro(d):
                continue
            tipo = d.get("kind")
            if tipo in FUNZIONI:
                self.funzione(d, spazio=spazio)
            elif tipo == "FunctionTemplateDecl":
                # Il modello scritto dall'insegnante, una cornice per tutte le
                # sue istanze (le istanze non sono nel testo).
                modelli = [m for m in d.get("inner", []) if m.get("kind") in FUNZIONI]
                if modelli:
                    self.funzione(modelli[0], spazio=spazio, modello=True)
            elif tipo in STRUTTURE:
                self.struttura(d)
            elif tipo == "VarDecl":
                self.globale(d, spazio)
            elif tipo == "LinkageSpecDecl":
                self.dichiarazioni(d.get("inner", []), spazio)
            elif tipo == "NamespaceDecl":
                # scuola::iscritti: il nome come lo scrive chi lo usa fuori.
                dentro = spazio + d["name"] + "::" if d.get("name") else spazio
                self.dichiarazioni(d.get("inner", []), dentro)

    # Dal C al C++, per la copia: quel che il C++ vuole scritto.

    def adatta_c(self, nodo):
        """Un cast che il C fa da sé e il C++ vuole scritto: da void * a un
        altro puntatore (int *v = malloc(...)), da un intero a un enum."""
        if isinstance(nodo, list):
            for parte in nodo:
                self.adatta_c(parte)
            return
        if not isinstance(nodo, dict):
            return
        if nodo.get("kind") == "ImplicitCastExpr" and nodo.get("inner") and \
                self.nel_file(nodo) and not self.da_macro(nodo):
            verso = nodo.get("type", {})
            verso_vero, da_vero = tipo_di(nodo), tipo_di(nodo["inner"][0])
            da_void = nodo.get("castKind") == "BitCast" and \
                re.fullmatch(r"(const |volatile )*void \*", da_vero) and \
                not re.fullmatch(r"(const |volatile )*void \*", verso_vero)
            a_enum = nodo.get("castKind") == "IntegralCast" and verso_vero.startswith("enum ") \
                and da_vero != verso_vero
            if da_void or a_enum:
                # Prima di ogni altro segno allo stesso byte: malloc diventa
                # puntatori_heap<...>::malloc dentro il cast.
                sotto = nodo["inner"][0]
                inizio, fine = self.inizio(sotto), self.fine_token(sotto)
                self.inserisci(inizio, f"({verso['qualType']})(", (0, -fine))
                self.inserisci(fine, ")", (1, -inizio))
        for chiave, valore in nodo.items():
            if chiave in ("inner", "init") or isinstance(valore, list):
                self.adatta_c(valore)

    def main_in_c(self, nodo):
        """void main() in C: la copia in C++ dice int."""
        inizio = self.inizio(nodo)
        if nodo.get("name") == "main" and self.sorgente[inizio:inizio + 4] == b"void" and \
                not self.da_macro(nodo):
            self.sostituisci(inizio, inizio + 4, "int ")

    def parole_cxx(self, parti):
        """I nomi della lezione che in C++ sono parole riservate."""
        trovate = set()
        for d in parti:
            if isinstance(d, dict):
                if d.get("kind", "").endswith("Decl") and d.get("name") in PAROLE_DEL_CXX:
                    trovate.add(d["name"])
                trovate |= self.parole_cxx(d.get("inner", []))
        return trovate

    def copia(self, nome=None):
        self.usa_file(nome)
        pezzi = []
        ultimo = 0
        tolti = sorted(self.tolti)
        for byte, _, testo in sorted(self.inserti, key=lambda x: (x[0], x[1])):
            pezzi.append(self.sorgente[ultimo:byte])
            pezzi.append(testo.encode("utf-8"))
            ultimo = max(ultimo, byte)
            while tolti and tolti[0][0] == byte:
                ultimo = max(ultimo, tolti.pop(0)[1])
        pezzi.append(self.sorgente[ultimo:])
        return b"".join(pezzi)

    def tabelle(self):
        """Dopo la lezione (le sue righe restano quelle del file): i punti,
        le globali, le funzioni che un puntatore può nominare."""
        g = ", ".join("{nullptr, nullptr}" if k in self.statiche else
                      f"{{&{v['nome']}, &puntatori_descrizione_di<decltype({v['nome']})>}}"
                      for k, v in enumerate(self.globali)) or "{nullptr, nullptr}"
        nomi = [n for n in self.puntabili if self.puntabili.count(n) == 1]
        fp = ", ".join(f'{{reinterpret_cast<std::uintptr_t>(&{n}), "{n}"}}' for n in nomi) or \
            '{0, ""}'
        return (f"\nunsigned puntatori_siti[{max(len(self.siti), 1)}];\n"
                f"extern const unsigned puntatori_quanti_siti = {len(self.siti)};\n"
                f"unsigned puntatori_vie[{max(self.vie, 1) * 3}];\n"
                f"extern const unsigned puntatori_quante_vie = {self.vie};\n"
                f"puntatori_globale puntatori_globali[] = {{{g}}};\n"
                f"extern const unsigned puntatori_quante_globali = {len(self.globali)};\n"
                f"const puntatori_funzione_nota puntatori_funzioni_note[] = {{{fp}}};\n"
                f"extern const unsigned puntatori_quante_funzioni_note = {len(nomi)};\n"
                "extern const char *const puntatori_file_lezione = __FILE__;\n")

    def dati(self):
        return {
            "funzioni": [{"nome": f.nome, "riga": f.riga, "variabili": f.variabili}
                         for f in self.funzioni],
            "siti": self.siti,
            "globali": self.globali,
            "dereferenziazioni": self.dereferenziazioni,
            "note": self.note,
            "intestazioni": [{k: v for k, v in h.items() if k != "percorso"}
                             for h in self.intestazioni],
        }


def proprie(lezione, include):
    """La cartella delle intestazioni dell'insegnante (quelle accanto alla
    lezione, non quelle del progetto), o None."""
    accanto = os.path.dirname(os.path.abspath(lezione))
    return None if accanto == os.path.abspath(include) else accanto


def preambolo(sorgente, accanto=None):
    """Le righe di #include (e gli altri comandi del preprocessore) prima
    della prima riga di codice: si precompilano una volta sola; non le
    intestazioni dell'insegnante, che si annotano come la lezione."""
    righe = []
    commento = False
    for riga in sorgente.decode("utf-8", "replace").splitlines():
        s = riga.strip()
        if commento:
            commento = "*/" not in s
            continue
        if not s or s.startswith("//"):
            continue
        if s.startswith("/*"):
            commento = "*/" not in s
            continue
        if not s.startswith("#"):
            break
        inclusa = re.match(r'#\s*include\s*"([^"]+)"', s)
        if accanto and inclusa and os.path.exists(os.path.join(accanto, inclusa.group(1))):
            continue
        righe.append(riga)
    return "\n".join(righe) + "\n"


def ultimo_file(nodo, adesso):
    """Il file dell'ultimo punto scritto dentro un nodo: il JSON di clang lo
    scrive solo dove cambia, nell'ordine in cui si legge."""
    if isinstance(nodo, dict):
        if "file" in nodo and ("offset" in nodo or "line" in nodo):
            adesso = nodo["file"]
        for chiave, valore in nodo.items():
            if chiave != "includedFrom":
                adesso = ultimo_file(valore, adesso)
    elif isinstance(nodo, list):
        for valore in nodo:
            adesso = ultimo_file(valore, adesso)
    return adesso


def per_file(tutte, lezione, accanto):
    """Le dichiarazioni della lezione e delle intestazioni dell'insegnante,
    ognuna col suo file (None la lezione, il percorso un'intestazione)."""
    nome = os.path.abspath(lezione)
    scelte = []
    adesso = None
    for d in tutte:
        punto = d.get("loc", {})
        adesso = ultimo_file(punto.get("expansionLoc", punto), adesso)
        if adesso and "includedFrom" not in punto.get("expansionLoc", punto) and \
                os.path.abspath(adesso) == nome:
            scelte.append((d, None))
        elif adesso and accanto and os.path.abspath(adesso).startswith(accanto + os.sep) and \
                os.path.abspath(adesso) != nome:
            scelte.append((d, os.path.abspath(adesso)))
        adesso = ultimo_file(d, adesso)
    return scelte


def gia_precompilata(testata, testo, cartelle):
    """Le intestazioni della lezione di un'altra volta vanno ancora bene:
    le stesse righe, e nessuna intestazione del progetto cambiata dopo.
    Così, dopo una modifica alla lezione, non si precompilano di nuovo."""
    try:
        with open(testata, encoding="utf-8") as file:
            if file.read() != testo:
                return False
        quando = os.path.getmtime(testata + ".pch")
    except OSError:
        return False
    for cartella in cartelle:
        for nome in os.listdir(cartella):
            if nome.endswith((".h", ".hpp")) and \
                    os.path.getmtime(os.path.join(cartella, nome)) > quando:
                return False
    return True


def in_c(lezione):
    return lezione.endswith(".c")


def clang_di(compilatore, cartella):
    """Il comando con cui em++ chiama clang (lo scrive con -v), tenuto
    accanto alle intestazioni precompilate: em++ costa un decimo di secondo
    solo per partire, a ogni lezione cambiata. Con un altro compilatore, o
    se em++ non lo dice come ci si aspetta, il compilatore com'è."""
    trovato = shutil.which(compilatore)
    if not trovato or not os.path.basename(compilatore).startswith("em"):
        return [compilatore]
    chiave = [os.path.realpath(trovato), os.path.getmtime(os.path.realpath(trovato))]
    memoria = os.path.join(cartella, "clang.json")
    try:
        with open(memoria, encoding="utf-8") as file:
            tenuto = json.load(file)
        if tenuto["chiave"] == chiave and os.path.isfile(tenuto["comando"][0]):
            return tenuto["comando"]
    except (OSError, ValueError, KeyError, TypeError):
        pass
    vuoto = os.path.join(cartella, "vuoto.cpp")
    with open(vuoto, "w", encoding="utf-8") as file:
        file.write("int vuoto;\n")
    detto = subprocess.run([compilatore, "-v", "-fsyntax-only", vuoto], check=False,
                           capture_output=True, text=True)
    for riga in detto.stderr.splitlines() if detto.returncode == 0 else []:
        try:
            parole = shlex.split(riga)
        except ValueError:
            continue
        if len(parole) > 3 and parole[-3:] == ["-v", "-fsyntax-only", vuoto] and \
                "-cc1" not in parole and os.path.isabs(parole[0]):
            comando = parole[:-3]
            with open(memoria, "w", encoding="utf-8") as file:
                json.dump({"chiave": chiave, "comando": comando}, file)
            return comando
    return [compilatore]


def albero(compilatore, lezione, include, sorgente, cartella):
    """L'albero della lezione, una dichiarazione alla volta col suo file:
    solo le sue e quelle delle intestazioni dell'insegnante, se le
    intestazioni di sistema si precompilano (sennò, più lento, si cercano
    nel file intero). None se la lezione non si compila."""
    accanto = os.path.dirname(os.path.abspath(lezione))
    mie = proprie(lezione, include)
    opzioni = ["-std=c++17", "-I", include, "-iquote", accanto]
    lingua = "c++"
    if in_c(lezione):
        opzioni[0], lingua = "-std=gnu17", "c"
    testata = os.path.join(cartella, "testata.h")
    testo = preambolo(sorgente, mie)
    clang = clang_di(compilatore, cartella)
    if not gia_precompilata(testata, testo, [include, accanto]):
        with open(testata, "w", encoding="utf-8") as file:
            file.write(testo)
        precompilata = subprocess.run([*clang, *opzioni, "-x", lingua + "-header", testata,
                                       "-o", testata + ".pch"], check=False,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if precompilata.returncode != 0 and os.path.exists(testata + ".pch"):
            os.remove(testata + ".pch")
    if os.path.exists(testata + ".pch"):
        lettura = subprocess.run([*clang, *opzioni, "-fsyntax-only", "-include-pch",
                                  testata + ".pch", "-Xclang", "-ast-dump=json", "-x", lingua,
                                  lezione],
                                 check=False, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if lettura.returncode == 0:
            return per_file(json.loads(lettura.stdout)["inner"], lezione, mie)
        # Di un altro compilatore, forse: la prossima volta si rifà.
        os.remove(testata + ".pch")
    # Un errore nella lezione: il compilatore lo dice con il file, la riga e
    # la colonna dell'insegnante; qui non c'è altro da aggiungere.
    lettura = subprocess.run([compilatore, *opzioni, "-fsyntax-only", "-Xclang", "-ast-dump=json",
                              "-x", lingua, lezione], check=False, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
    if lettura.returncode != 0:
        return None
    return per_file(json.loads(lettura.stdout)["inner"], lezione, mie)


def main():
    compilatore, lezione, include, copia, dati = sys.argv[1:6]
    with open(lezione, "rb") as file:
        sorgente = file.read()
    # Le intestazioni precompilate restano accanto alla copia, per la
    # prossima volta.
    dichiarazioni = albero(compilatore, lezione, include, sorgente,
                           os.path.dirname(os.path.abspath(copia)))
    s = strumentatore(sorgente)
    if dichiarazioni is None:
        # Non si compila: la copia è la lezione com'è, e il compilatore ne
        # dirà gli errori con le righe dell'insegnante.
        print(f"{lezione}: la lezione non si compila; la vista non la legge.", file=sys.stderr)
        scrivi_titolo(dati, None)
        scrivi(s, lezione, copia, dati)
        return
    # Le intestazioni dell'insegnante, nell'ordine in cui arrivano: nel
    # codice della pagina stanno sotto la lezione, ognuna dopo una riga col
    # suo nome.
    accanto = os.path.dirname(os.path.abspath(lezione))
    prima = len(sorgente.decode("utf-8", "replace").splitlines()) + 1
    for _, percorso in dichiarazioni:
        if percorso and percorso not in s.file:
            with open(percorso, "rb") as file:
                testo = file.read()
            s.nuovo_file(percorso, testo, prima)
            s.intestazioni.append({"nome": os.path.relpath(percorso, accanto), "prima": prima,
                                   "testo": testo.decode("utf-8", "replace"),
                                   "percorso": percorso})
            prima += len(testo.decode("utf-8", "replace").splitlines()) + 1
    for d, percorso in dichiarazioni:
        s.usa_file(percorso)
        s.dichiarazioni([d])
    s.usa_file(None)
    if not any(f.nome == "main" for f in s.funzioni):
        sys.exit(f"{lezione}: la lezione non ha una funzione main.")
    # Il titolo, se lo si sa leggere (cmake/titolo_lezione.cmake): se no il
    # file non c'è, e il titolo si legge facendola girare.
    scrivi_titolo(dati, titolo_scritto(dichiarazioni))
    if in_c(lezione):
        adatta(s, dichiarazioni, lezione)
        # La stessa lezione in C++ senza annotazioni: la pagina senza la
        # vista, se la copia annotata non si compila.
        sola = strumentatore(sorgente)
        adatta(sola, [(d, p) for d, p in dichiarazioni if p is None], lezione)
        with open(os.path.splitext(copia)[0] + "_adattata.cpp", "wb") as file:
            file.write(riga_line(lezione) + sola.copia())
    scrivi(s, lezione, copia, dati)


# Il titolo senza far girare la lezione: quel che scrive prima della prima
# pausa, se lo scrive con sole stringhe (come cmake/titolo_lezione.cmake lo
# legge facendola girare: le prime due righe, unite da una lineetta).
class titolo_ignoto(Exception):
    pass


ESCAPE = {"n": 10, "t": 9, "r": 13, "a": 7, "b": 8, "f": 12, "v": 11, "\\": 92, '"': 34,
          "'": 39, "?": 63}


def stringa_scritta(nodo):
    """Il testo di una stringa letterale come la scrive il programma."""
    nodo = senza_involucri(nodo)
    if nodo.get("kind") != "StringLiteral" or not nodo.get("value", "").startswith('"'):
        raise titolo_ignoto
    valore, byte, i = nodo["value"][1:-1], bytearray(), 0
    while i < len(valore):
        c = valore[i]
        if c != "\\":
            byte += c.encode("utf-8")
            i += 1
            continue
        dopo = valore[i + 1]
        ottale = re.match(r"[0-7]{1,3}", valore[i + 1:])
        esadecimale = re.match(r"x([0-9a-fA-F]+)", valore[i + 1:])
        if ottale:
            byte.append(int(ottale.group(0), 8) & 0xff)
            i += 1 + len(ottale.group(0))
        elif esadecimale:
            byte.append(int(esadecimale.group(1), 16) & 0xff)
            i += 1 + len(esadecimale.group(0))
        elif dopo in ESCAPE:
            byte.append(ESCAPE[dopo])
            i += 2
        else:
            raise titolo_ignoto
    return byte.decode("utf-8", "replace")


def nome_chiamato(nodo):
    chiamato = senza_involucri(nodo["inner"][0]) if nodo.get("inner") else {}
    return chiamato.get("referencedDecl", {}).get("name") if \
        chiamato.get("kind") == "DeclRefExpr" else None


def scritto_su_cout(nodo):
    """cout << "testo" << '\\n' << endl: il testo; altro, ignoto."""
    nodo = senza_involucri(nodo)
    if nodo.get("kind") == "DeclRefExpr" and nodo.get("referencedDecl", {}).get("name") == "cout":
        return ""
    if nodo.get("kind") != "CXXOperatorCallExpr" or nome_chiamato(nodo) != "operator<<" or \
            len(nodo["inner"]) != 3:
        raise titolo_ignoto
    prima = scritto_su_cout(nodo["inner"][1])
    valore = senza_involucri(nodo["inner"][2])
    if valore.get("kind") == "CharacterLiteral":
        return prima + chr(valore["value"])
    if valore.get("kind") == "DeclRefExpr" and \
            valore.get("referencedDecl", {}).get("name") == "endl":
        return prima + "\n"
    return prima + stringa_scritta(valore)


def titolo_scritto(dichiarazioni):
    """Il titolo, o None se per saperlo bisogna far girare la lezione."""
    definite = {}
    for d, _ in dichiarazioni:
        if d.get("kind") == "FunctionDecl" and \
                any(p.get("kind") == "CompoundStmt" for p in d.get("inner", [])):
            definite.setdefault(d.get("name"), []).append(d)
    testo = []

    def corpo(funzione):
        return [p for p in funzione.get("inner", []) if p.get("kind") == "CompoundStmt"][0]

    def esegui(istruzione, profondita):
        """Vero alla prima pausa."""
        tipo = istruzione.get("kind")
        if tipo == "CompoundStmt":
            return any(esegui(i, profondita) for i in istruzione.get("inner", []))
        if tipo == "NullStmt":
            return False
        if tipo == "DeclStmt":
            for v in istruzione.get("inner", []):
                if v.get("kind") != "VarDecl" or not tipo_semplice(tipo_di(v)) or \
                        not all(puro(i) for i in v.get("inner", [])):
                    raise titolo_ignoto
            return False
        if tipo == "ExprWithCleanups":
            return esegui(istruzione["inner"][0], profondita)
        if tipo == "CXXOperatorCallExpr":
            testo.append(scritto_su_cout(istruzione))
            return False
        if tipo != "CallExpr":
            raise titolo_ignoto
        nome, argomenti = nome_chiamato(istruzione), istruzione["inner"][1:]
        if nome in ("comando_console", "system") and len(argomenti) == 1:
            comando = re.sub(r"\s", "", stringa_scritta(argomenti[0])).lower()
            if comando in ("pause", "cls"):
                return comando == "pause"
        elif nome == "printf" and len(argomenti) == 1:
            formato = stringa_scritta(argomenti[0])
            if re.search(r"%[^%]", formato.replace("%%", "")):
                raise titolo_ignoto
            testo.append(formato.replace("%%", "%"))
            return False
        elif nome == "puts" and len(argomenti) == 1:
            testo.append(stringa_scritta(argomenti[0]) + "\n")
            return False
        elif nome in definite and len(definite[nome]) == 1 and not argomenti and profondita < 8:
            return esegui(corpo(definite[nome][0]), profondita + 1)
        raise titolo_ignoto

    main = definite.get("main", [])
    try:
        if len(main) != 1 or not esegui(corpo(main[0]), 0):
            return None
    except (titolo_ignoto, IndexError, KeyError, ValueError):
        return None
    righe = [re.sub(r"[ \t\r]+", " ", r).strip() for r in "".join(testo).split("\n")]
    return " \u2014 ".join([r for r in righe if r][:2])


def scrivi_titolo(dati, titolo):
    """Accanto ai dati: il titolo, se lo si sa leggere; se no il file non
    c'è, e il titolo si legge facendo girare la lezione."""
    letto = os.path.join(os.path.dirname(os.path.abspath(dati)), "titolo_letto.txt")
    if titolo is None:
        if os.path.exists(letto):
            os.remove(letto)
    else:
        with open(letto, "w", encoding="utf-8") as file:
            file.write(titolo)


def adatta(s, dichiarazioni, lezione):
    """Una lezione in C nella copia in C++: i cast, int main, i nomi che in
    C++ sono parole riservate."""
    for d, percorso in dichiarazioni:
        s.usa_file(percorso)
        s.adatta_c(d)
        if d.get("kind") == "FunctionDecl":
            s.main_in_c(d)
    s.usa_file(None)
    parole = s.parole_cxx([d for d, _ in dichiarazioni])
    prime = [d for d, percorso in dichiarazioni if percorso is None and s.nel_file(d)]
    if parole and prime:
        # Dopo le intestazioni della lezione, prima del suo codice; poi la
        # riga di prima, così i numeri restano quelli del file.
        inizio = s.sorgente.rfind(b"\n", 0, s.inizio(prime[0])) + 1
        definite = '#pragma clang diagnostic ignored "-Wkeyword-macro"\n' + \
            "".join(f"#define {p} puntatori_c_{p}\n" for p in sorted(parole))
        s.inserisci(inizio, definite + riga_line(lezione, s.riga(inizio)).decode("utf-8"),
                    (PRIMA,))


def riga_line(percorso, riga=1):
    nome = os.path.abspath(percorso).replace("\\", "\\\\").replace('"', '\\"')
    return f'#line {riga} "'.encode("utf-8") + nome.encode("utf-8") + b'"\n'


def scrivi(s, lezione, copia, dati):
    with open(copia, "wb") as file:
        file.write(b'#include "registro_web.h"\n' + riga_line(lezione))
        file.write(s.copia())
        file.write(s.tabelle().encode("utf-8"))
    # Ogni intestazione annotata accanto alla copia: la lezione la include
    # da lì, prima di quella vera.
    for h in s.intestazioni:
        fuori = os.path.join(os.path.dirname(os.path.abspath(copia)), h["nome"])
        os.makedirs(os.path.dirname(fuori), exist_ok=True)
        with open(fuori, "wb") as file:
            file.write(riga_line(h["percorso"]) + s.copia(h["percorso"]))
    with open(dati, "w", encoding="utf-8") as file:
        # </script> dentro un testo non chiude la pagina.
        file.write(json.dumps(s.dati(), ensure_ascii=True).replace("</", "<\\/"))


if __name__ == "__main__":
    main()
