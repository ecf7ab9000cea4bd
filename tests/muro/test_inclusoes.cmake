# The include check on a tiny throwaway tree shaped like the real one: the
# contract, one platform room, two rooms of Tessaly's core (run over log), a
# main that links both houses and a test that links only the core. The tree
# builds; then each case below adds one include, and the next build (no new
# configure) must fail naming the file and line, and pass again once the
# include is gone.
# -DCMAKE_DIR the repository's cmake/ folder, -DTRABALHO a folder to use,
# -DGERADOR and -DCOMPILADOR as the real build's.
cmake_minimum_required(VERSION 3.25)

set(fonte ${TRABALHO}/fonte)
set(construcao ${TRABALHO}/construcao)
file(REMOVE_RECURSE ${TRABALHO})
file(COPY ${CMAKE_DIR}/ DESTINATION ${fonte}/cmake)

# path | contents (\n between lines)
set(ficheiros
  "CMakeLists.txt|cmake_minimum_required(VERSION 3.25)\nproject(Arvore LANGUAGES CXX)\nadd_subdirectory(contract)\nadd_subdirectory(platform/base)\nadd_subdirectory(tessaly/core/log)\nadd_subdirectory(tessaly/core/run)\nadd_subdirectory(tessaly/app)\nadd_subdirectory(tests/core)\ninclude(cmake/Muro.cmake)\ninclude(cmake/MuroInclusoes.cmake)\ntessaly_verifica_muro()\ntessaly_verifica_inclusoes()"
  "contract/CMakeLists.txt|add_library(contract STATIC Contrato.cpp)\ntarget_include_directories(contract PUBLIC \${PROJECT_SOURCE_DIR})"
  "contract/Contrato.h|#pragma once\nint contrato()\;"
  "contract/Contrato.cpp|#include \"contract/Contrato.h\"\nint contrato() { return 1\; }"
  "platform/base/CMakeLists.txt|add_library(orv_base STATIC Base.cpp)\ntarget_link_libraries(orv_base PUBLIC contract)"
  "platform/base/Base.h|#pragma once\n#include \"contract/Contrato.h\"\nint base()\;"
  "platform/base/Base.cpp|#include \"platform/base/Base.h\"\nint base() { return contrato()\; }"
  "tessaly/core/log/CMakeLists.txt|add_library(tessaly_log STATIC Registo.cpp)\ntarget_link_libraries(tessaly_log PUBLIC contract)"
  "tessaly/core/log/Registo.h|#pragma once\n#include \"contract/Contrato.h\"\nint registo()\;"
  "tessaly/core/log/Registo.cpp|#include \"Registo.h\"\nint registo() { return contrato()\; }"
  "tessaly/core/run/CMakeLists.txt|add_library(tessaly_run STATIC Corrida.cpp)\ntarget_link_libraries(tessaly_run PUBLIC tessaly_log)"
  "tessaly/core/run/Corrida.h|#pragma once\n\n// The run, which has no #include \"platform/base/Base.h\".\n#include <tessaly/core/log/Registo.h>\n#include <vector>\nint corrida()\;"
  "tessaly/core/run/Corrida.cpp|#include \"tessaly/core/run/Corrida.h\"\n#include \"tessaly/core/run/SoCabecalho.h\"\nint corrida() { return registo() + dobro(1)\; }"
  "tessaly/core/run/SoCabecalho.h|#pragma once\n#include \"tessaly/core/log/Registo.h\"\ninline int dobro(int n) { return 2 * n\; }"
  "tessaly/app/CMakeLists.txt|add_executable(tessaly main.cpp)\ntarget_link_libraries(tessaly PRIVATE tessaly_run orv_base)"
  "tessaly/app/main.cpp|#include \"tessaly/core/run/Corrida.h\"\n#include \"platform/base/Base.h\"\nint main() { return corrida() + base() == 0\; }"
  "tests/core/CMakeLists.txt|add_executable(test_core test_corrida.cpp)\ntarget_link_libraries(test_core PRIVATE tessaly_run)"
  "tests/core/test_corrida.cpp|#include \"tessaly/core/run/Corrida.h\"\n#include \"tessaly/core/log/Registo.h\"\nint main() { return corrida() + registo() == 0\; }")
foreach(f IN LISTS ficheiros)
  string(FIND "${f}" "|" barra)
  string(SUBSTRING "${f}" 0 ${barra} caminho)
  math(EXPR barra "${barra} + 1")
  string(SUBSTRING "${f}" ${barra} -1 texto)
  file(WRITE ${fonte}/${caminho} "${texto}\n")
endforeach()

function(constroi saida rc)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${construcao}
    OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE r)
  set(${saida} "${o}${e}" PARENT_SCOPE)
  set(${rc} ${r} PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${fonte} -B ${construcao} -G ${GERADOR}
  -DCMAKE_CXX_COMPILER=${COMPILADOR} OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "The throwaway tree does not configure:\n${o}${e}")
endif()
constroi(saida r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "The throwaway tree, with every include allowed, does not build:\n${saida}")
endif()

# file changed or made | the line added | where it goes (first, last, new) |
# the line of the error | what the error must say
set(casos
  "tessaly/core/run/Corrida.cpp|#include \"platform/base/Base.h\"|first|1|includes platform/base/Base.h, a header of orv_base, which tessaly_run does not link"
  "tessaly/core/run/Corrida.h|#include \"platform/base/Base.h\"|last|7|includes platform/base/Base.h, a header of orv_base, which tessaly_run does not link"
  "tessaly/core/run/Corrida.cpp|#include \"../../../platform/base/Base.h\"|first|1|includes platform/base/Base.h, a header of orv_base, which tessaly_run does not link"
  "tessaly/core/run/Novo.h|  #  include <platform/base/Base.h>|new|1|includes platform/base/Base.h, a header of orv_base, which tessaly_run does not link"
  "tessaly/core/run/detalhe/Fundo.h|#include \"platform/base/Base.h\"|new|1|includes platform/base/Base.h, a header of orv_base, which tessaly_run does not link"
  "tessaly/core/run/SoCabecalho.h|#include \"platform/base/Base.h\"|last|4|includes platform/base/Base.h, a header of orv_base, which tessaly_run does not link"
  "platform/base/Base.cpp|#include \"tessaly/core/log/Registo.h\"|first|1|includes tessaly/core/log/Registo.h, a header of tessaly_log, which orv_base does not link"
  "tessaly/core/log/Registo.cpp|#include \"tessaly/core/run/Corrida.h\"|first|1|includes tessaly/core/run/Corrida.h, a header of tessaly_run, which tessaly_log does not link"
  "tests/core/test_corrida.cpp|#include \"platform/base/Base.h\"|last|4|includes platform/base/Base.h, a header of orv_base, which test_core does not link"
  "tessaly/core/log/Registo.h|#include \"tessaly/Solto.h\"|last|4|includes tessaly/Solto.h, in no target's folder")
file(WRITE ${fonte}/tessaly/Solto.h "#pragma once\n")

set(falhas "")
foreach(caso IN LISTS casos)
  string(REPLACE "|" ";" partes "${caso}")
  list(GET partes 0 caminho)
  list(GET partes 1 linha)
  list(GET partes 2 onde)
  list(GET partes 3 numero)
  list(GET partes 4 esperado)
  set(f ${fonte}/${caminho})
  set(original "")
  if(onde STREQUAL "new")
    file(WRITE ${f} "${linha}\n")
  else()
    file(READ ${f} original)
    if(onde STREQUAL "first")
      file(WRITE ${f} "${linha}\n${original}")
    else()
      file(WRITE ${f} "${original}${linha}\n")
    endif()
  endif()
  constroi(saida r)
  set(mensagem "${f}:${numero}: error: ${esperado}")
  string(FIND "${saida}" "${mensagem}" achou)
  if(r EQUAL 0 OR achou EQUAL -1)
    list(APPEND falhas "${caminho} with '${linha}': the build (exit ${r}) must fail saying\n  ${mensagem}\nIt said:\n${saida}")
  endif()
  if(onde STREQUAL "new")
    file(REMOVE ${f})
  else()
    file(WRITE ${f} "${original}")
  endif()
  constroi(saida r)
  if(NOT r EQUAL 0)
    list(APPEND falhas "${caminho} with the include taken out again: the build must pass. It said:\n${saida}")
  endif()
endforeach()

if(falhas)
  list(JOIN falhas "\n\n" texto)
  message(FATAL_ERROR "${texto}")
endif()
