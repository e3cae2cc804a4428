# Compila la lezione di un insegnante. Prima controlla che il testo sia in
# UTF-8, come lo scrivono il terminale e la pagina; poi, se il compilatore
# la rifiuta perché una sua funzione ha il nome di una della libreria di C,
# lo dice con parole da insegnante, oltre al messaggio del compilatore.
# cmake -DLEZIONE=<file> -DCOMPILATA=<file compilato> -P compila_lezione.cmake --
#   <compilatore> <argomenti...>
# (COMPILATA è la lezione stessa o, per la pagina, la sua copia annotata;
# gli altri file del bersaglio si compilano e basta.)

cmake_minimum_required(VERSION 3.21)

# Il comando: quel che viene dopo "--" (cmake non lo legge come suo).
set(comando "")
set(dopo FALSE)
math(EXPR ultimo "${CMAKE_ARGC} - 1")
foreach(i RANGE ${ultimo})
  if(dopo)
    list(APPEND comando "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(dopo TRUE)
  endif()
endforeach()

# UTF-8, solo quando si compila la lezione: tolte le sequenze valide, non
# resta nessun byte oltre 127.
list(GET COMPILATA 0 COMPILATA)
if(COMPILATA IN_LIST comando)
  foreach(n 128 191 194 223 224 239 240 244 255)
    string(ASCII ${n} b${n})
  endforeach()
  set(seguito "[${b128}-${b191}]")
  set(valide "[${b194}-${b223}]${seguito}|[${b224}-${b239}]${seguito}${seguito}|[${b240}-${b244}]${seguito}${seguito}${seguito}")
  file(READ "${LEZIONE}" testo)
  string(REGEX REPLACE "${valide}" "" resto "${testo}")
  string(REGEX MATCH "^[^${b128}-${b255}]*" buono "${resto}")
  string(LENGTH "${buono}" lunghezza_buona)
  string(LENGTH "${resto}" lunghezza)
  if(NOT lunghezza_buona EQUAL lunghezza)
    string(REGEX REPLACE "[^\n]" "" a_capo "${buono}")
    string(LENGTH "${a_capo}" riga)
    math(EXPR riga "${riga} + 1")
    message(FATAL_ERROR "${LEZIONE}:${riga}: la lezione non è scritta in UTF-8 (forse in Latin-1 "
      "o Windows-1252, con le lettere accentate di un vecchio editor): al terminale e nella "
      "pagina le lettere accentate uscirebbero sbagliate. Salvarla in UTF-8 (nel Blocco note: "
      "\"Salva con nome\", codifica UTF-8) e ricompilare.")
  endif()
endif()

execute_process(COMMAND ${comando} RESULT_VARIABLE stato ERROR_VARIABLE errori)
if(errori)
  message("${errori}")
endif()
if(NOT stato EQUAL 0)
  # Il compilatore di GNU lo dice così: "ambiguates built-in declaration
  # 'void* __builtin_alloca(...)'" (alloca è una macro della libreria di C).
  string(REGEX MATCHALL "[^\n]*:[0-9]+:[0-9]+: [^\n]*ambiguates built-in declaration[^\n]*" scontri "${errori}")
  foreach(scontro ${scontri})
    string(REGEX MATCH "^(.*):([0-9]+):[0-9]+: .*__builtin_([A-Za-z0-9_]+)" trovato "${scontro}")
    if(trovato)
      message("${CMAKE_MATCH_1}:${CMAKE_MATCH_2}: la lezione dichiara una sua funzione "
        "${CMAKE_MATCH_3}, ma ${CMAKE_MATCH_3} è già il nome di una funzione della libreria "
        "di C, e il compilatore non le distingue. Rinominare la funzione della lezione, "
        "per esempio in ${CMAKE_MATCH_3}_lezione, dove la si dichiara e dove la si chiama.")
    endif()
  endforeach()
  message(FATAL_ERROR "La lezione non si compila: gli errori sono qui sopra.")
endif()
