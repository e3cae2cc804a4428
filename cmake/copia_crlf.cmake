# Copia dei file di testo con gli a capo CR LF che il Blocco note mostra bene,
# senza toccarne il contenuto (nessuna sostituzione di @...@).
# cmake -DCARTELLA=... -DFILE="a;b" [-DRINOMINA_PRIMO=main.cpp] -P copia_crlf.cmake
file(MAKE_DIRECTORY ${CARTELLA})
set(primo TRUE)
foreach(origine ${FILE})
  get_filename_component(nome ${origine} NAME)
  if(primo AND DEFINED RINOMINA_PRIMO)
    set(nome ${RINOMINA_PRIMO})
  endif()
  set(primo FALSE)
  file(READ ${origine} testo)
  string(REPLACE "\r\n" "\n" testo "${testo}")
  string(REPLACE "\n" "\r\n" testo "${testo}")
  file(WRITE ${CARTELLA}/${nome} "${testo}")
endforeach()
