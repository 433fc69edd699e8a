# Puts a file the office adapts to itself (the journal template "asiento.cfg") into a program
# folder only when the folder holds no file of that name, in any letter case: a build or an
# install never replaces the office's own copy, nor the copy it last received.
#
#   cmake -DORIGEN=<file> -DDESTINO=<folder> -P OfficeFile.cmake      (at build time)
#   install(CODE "set(ORIGEN ...) set(DESTINO \"\${CMAKE_INSTALL_PREFIX}\")") + install(SCRIPT ...)
if(NOT ORIGEN OR NOT DESTINO)
  message(FATAL_ERROR "OfficeFile.cmake needs ORIGEN and DESTINO")
endif()
get_filename_component(nombre "${ORIGEN}" NAME)
set(carpeta "$ENV{DESTDIR}${DESTINO}")
file(MAKE_DIRECTORY "${carpeta}")
# The same name in any case ("ASIENTO.CFG") is the same file for the program.
string(TOLOWER "${nombre}" buscado)
file(GLOB presentes LIST_DIRECTORIES true RELATIVE "${carpeta}" "${carpeta}/*")
foreach(presente IN LISTS presentes)
  string(TOLOWER "${presente}" minusculas)
  if(minusculas STREQUAL buscado)
    if(CMAKE_INSTALL_PREFIX)
      message(STATUS "Kept: ${carpeta}/${presente}")
    endif()
    return()
  endif()
endforeach()
if(CMAKE_INSTALL_PREFIX)
  message(STATUS "Installing: ${carpeta}/${nombre}")
endif()
file(COPY "${ORIGEN}" DESTINATION "${carpeta}")
