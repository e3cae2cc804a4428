# Per uno script cmake -P che fa da lanciatore: il comando da eseguire è
# quel che viene dopo "--" (cmake non lo legge come suo), in comando.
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
