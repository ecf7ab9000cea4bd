# The include check over the real tree: every target's manifest, as the build
# runs it, must find no include crossing the wall. -DMURO the build's muro/
# folder, -DGUIAO cmake/VerificaInclusoes.cmake, -DTRABALHO a folder to use.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${TRABALHO})
file(MAKE_DIRECTORY ${TRABALHO})
include(${MURO}/_alvos.cmake)
foreach(alvo contract orv_components tessaly_run tessaly_wizard tessaly test_core)
  if(NOT alvo IN_LIST ALVOS)
    message(FATAL_ERROR "No include check for ${alvo} in ${MURO}")
  endif()
endforeach()
set(falhas "")
foreach(alvo IN LISTS ALVOS)
  execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFESTO=${MURO}/${alvo}.cmake -DSELO=${TRABALHO}/${alvo}.ok
    -DDEPENDENCIAS=${TRABALHO}/${alvo}.d -P ${GUIAO}
    OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE r)
  if(NOT r EQUAL 0 OR NOT EXISTS ${TRABALHO}/${alvo}.ok)
    list(APPEND falhas "${alvo}:\n${o}${e}")
  endif()
endforeach()
if(falhas)
  list(JOIN falhas "\n" texto)
  message(FATAL_ERROR "${texto}")
endif()
