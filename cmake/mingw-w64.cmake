# Compilazione per Windows (64 bit) da Linux con MinGW-w64.
# Debian: apt-get install g++-mingw-w64-x86-64
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(prefisso_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${prefisso_mingw}-gcc)
set(CMAKE_CXX_COMPILER ${prefisso_mingw}-g++)
set(CMAKE_RC_COMPILER ${prefisso_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${prefisso_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
