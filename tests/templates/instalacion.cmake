# The journal template "asiento.cfg" of a program folder is the office's: an install puts the
# shipped one where there is none and never replaces one that is there (in any letter case),
# while the rest of the program folder, the user manual included, is installed as built.
#   cmake -DBUILD=<build folder> -DSOURCE=<source folder> -DWORK=<scratch folder> -P instalacion.cmake
set(programa ${WORK}/programa)
set(enviado ${SOURCE}/templates/asiento.cfg)
file(REMOVE_RECURSE ${WORK})

function(instalar)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${programa}
                  RESULT_VARIABLE r OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "the install failed:\n${out}${err}")
  endif()
endfunction()
function(igual a b)
  file(SHA256 ${a} ha)
  file(SHA256 ${b} hb)
  if(NOT ha STREQUAL hb)
    message(FATAL_ERROR "${a} differs from ${b}")
  endif()
endfunction()

# A new program folder gets the shipped template and the manual.
instalar()
igual(${programa}/asiento.cfg ${enviado})
igual("${programa}/MANUAL ZVK BRENOVIA.PDF" "${BUILD}/suite/MANUAL ZVK BRENOVIA.PDF")

# The office's own template stays through an update of the program folder.
file(APPEND ${programa}/asiento.cfg "H|759|0|Otros ingresos fra. nº #|BASE\r\n")
file(READ ${programa}/asiento.cfg propia)
instalar()
file(READ ${programa}/asiento.cfg tras)
if(NOT tras STREQUAL propia)
  message(FATAL_ERROR "the install replaced the office's asiento.cfg")
endif()

# So does one spelt in capitals, and no second copy joins it.
file(REMOVE ${programa}/asiento.cfg)
file(WRITE ${programa}/ASIENTO.CFG "${propia}")
instalar()
if(EXISTS ${programa}/asiento.cfg)
  message(FATAL_ERROR "the install added asiento.cfg beside ASIENTO.CFG")
endif()
file(READ ${programa}/ASIENTO.CFG tras)
if(NOT tras STREQUAL propia)
  message(FATAL_ERROR "the install replaced the office's ASIENTO.CFG")
endif()

# The build's own rule does the same for build/suite.
set(suite ${WORK}/suite)
file(MAKE_DIRECTORY ${suite})
file(WRITE ${suite}/Asiento.cfg "${propia}")
execute_process(COMMAND ${CMAKE_COMMAND} -DORIGEN=${enviado} -DDESTINO=${suite}
                        -P ${SOURCE}/cmake/OfficeFile.cmake RESULT_VARIABLE r)
file(GLOB quedan RELATIVE ${suite} ${suite}/*)
if(NOT r EQUAL 0 OR NOT quedan STREQUAL "Asiento.cfg")
  message(FATAL_ERROR "the build's rule touched the office's Asiento.cfg: ${quedan}")
endif()
file(REMOVE ${suite}/Asiento.cfg)
execute_process(COMMAND ${CMAKE_COMMAND} -DORIGEN=${enviado} -DDESTINO=${suite}
                        -P ${SOURCE}/cmake/OfficeFile.cmake RESULT_VARIABLE r)
igual(${suite}/asiento.cfg ${enviado})
file(REMOVE_RECURSE ${WORK})
