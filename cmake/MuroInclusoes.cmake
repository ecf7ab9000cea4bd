# The wall kept at compile time: every target includes only the headers of its
# own folder and of the targets it links (the link closure of Muro.cmake), so
# a Tessaly file that includes a platform header fails the build even though
# the repository root is on every include path. Each target gets a step,
# built before its sources compile, that runs cmake/VerificaInclusoes.cmake
# over its sources and its folder's headers; the step runs again whenever one
# of them changes or a file is added to the folder, with no new configure.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/Muro.cmake)

# The folders (absolute) holding the sources of `alvo`, and the sources
# themselves.
function(_tessaly_fontes_alvo alvo pastas fontes)
  get_target_property(raiz ${alvo} SOURCE_DIR)
  get_target_property(lista ${alvo} SOURCES)
  set(p "")
  set(f "")
  foreach(s IN LISTS lista)
    if(s MATCHES "\\$<")
      continue()
    endif()
    get_filename_component(s "${s}" ABSOLUTE BASE_DIR "${raiz}")
    get_filename_component(d "${s}" DIRECTORY)
    list(APPEND f "${s}")
    list(APPEND p "${d}")
  endforeach()
  list(REMOVE_DUPLICATES p)
  set(${pastas} ${p} PARENT_SCOPE)
  set(${fontes} ${f} PARENT_SCOPE)
endfunction()

# The name of a source without folder and extension: a header goes with the
# source of the same name.
function(_tessaly_radicais ficheiros saida)
  set(r "")
  foreach(f IN LISTS ficheiros)
    get_filename_component(n "${f}" NAME_WE)
    list(APPEND r "${n}")
  endforeach()
  list(REMOVE_DUPLICATES r)
  set(${saida} ${r} PARENT_SCOPE)
endfunction()

# The include folders inside the source tree (the build folder aside) that
# `alvo` compiles with: its own and those its linked targets hand on, in that
# order. Only these can lead an include into a room.
function(_tessaly_pastas_inclusao alvo ligados saida)
  get_target_property(lista ${alvo} INCLUDE_DIRECTORIES)
  if(NOT lista)
    set(lista "")
  endif()
  foreach(l IN LISTS ligados)
    get_target_property(dadas ${l} INTERFACE_INCLUDE_DIRECTORIES)
    if(dadas)
      list(APPEND lista ${dadas})
    endif()
  endforeach()
  set(r "")
  foreach(d IN LISTS lista)
    string(REGEX REPLACE "^\\$<BUILD_INTERFACE:(.*)>$" "\\1" d "${d}")
    if(d MATCHES "\\$<" OR NOT IS_ABSOLUTE "${d}")
      continue()
    endif()
    string(FIND "${d}/" "${PROJECT_SOURCE_DIR}/" naRaiz)
    string(FIND "${d}/" "${PROJECT_BINARY_DIR}/" naConstrucao)
    if(naRaiz EQUAL 0 AND NOT naConstrucao EQUAL 0)
      list(APPEND r "${d}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES r)
  set(${saida} ${r} PARENT_SCOPE)
endfunction()

# Every target of the project that compiles sources.
function(_tessaly_alvos_compilados saida)
  _tessaly_alvos_das_pastas("" todos)
  set(alvos "")
  foreach(a IN LISTS todos)
    get_target_property(tipo ${a} TYPE)
    if(tipo MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      list(APPEND alvos ${a})
    endif()
  endforeach()
  set(${saida} ${alvos} PARENT_SCOPE)
endfunction()

# The names (see _tessaly_radicais) of the sources in `fontes` that sit
# right in `pasta`.
function(_tessaly_radicais_na_pasta fontes pasta saida)
  set(daqui "")
  foreach(f IN LISTS fontes)
    get_filename_component(d "${f}" DIRECTORY)
    if(d STREQUAL pasta)
      list(APPEND daqui "${f}")
    endif()
  endforeach()
  _tessaly_radicais("${daqui}" r)
  set(${saida} ${r} PARENT_SCOPE)
endfunction()

function(tessaly_verifica_inclusoes)
  _tessaly_alvos_compilados(alvos)
  # Each folder's targets, and what each target's sources and headers may
  # include: its folders and those of every project target it links.
  set(salas "")
  foreach(a IN LISTS alvos)
    _tessaly_fontes_alvo(${a} pastas_${a} fontes_${a})
    foreach(p IN LISTS pastas_${a})
      if(NOT p IN_LIST salas)
        list(APPEND salas "${p}")
      endif()
      list(APPEND donos_${p} ${a})
    endforeach()
  endforeach()
  foreach(a IN LISTS alvos)
    _tessaly_fecho_ligacoes(${a} ligados)
    _tessaly_pastas_inclusao(${a} "${ligados}" incluir_${a})
    set(permitidas_${a} ${pastas_${a}})
    foreach(l IN LISTS ligados)
      if(l IN_LIST alvos)
        list(APPEND permitidas_${a} ${pastas_${l}})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES permitidas_${a})
  endforeach()
  # A header with no source of its name in any target of its folder (a
  # header-only piece) may include what any target of its folder links; the
  # folder's first target checks it.
  set(tabelaSalas "")
  foreach(p IN LISTS salas)
    set(fontesPasta "")
    set(uniao "")
    foreach(a IN LISTS donos_${p})
      list(APPEND fontesPasta ${fontes_${a}})
      list(APPEND uniao ${permitidas_${a}})
    endforeach()
    _tessaly_radicais_na_pasta("${fontesPasta}" "${p}" radicaisPasta_${p})
    list(REMOVE_DUPLICATES uniao)
    set(uniao_${p} ${uniao})
    list(JOIN donos_${p} "," nomes)
    list(APPEND tabelaSalas "${p}|${nomes}")
  endforeach()

  set(pastaMuro ${PROJECT_BINARY_DIR}/muro)
  set(guiao ${PROJECT_SOURCE_DIR}/cmake/VerificaInclusoes.cmake)
  foreach(a IN LISTS alvos)
    set(texto "set(ALVO \"${a}\")\nset(RAIZ \"${PROJECT_SOURCE_DIR}\")\nset(CONSTRUCAO \"${PROJECT_BINARY_DIR}\")\n")
    string(APPEND texto "set(SALAS \"${tabelaSalas}\")\n")
    string(APPEND texto "set(FONTES \"${fontes_${a}}\")\nset(PERMITIDAS \"${permitidas_${a}}\")\n")
    string(APPEND texto "set(INCLUIR \"${incluir_${a}}\")\n")
    set(pastasCabecalhos "")
    foreach(p IN LISTS pastas_${a})
      _tessaly_radicais_na_pasta("${fontes_${a}}" "${p}" radicais)
      list(LENGTH pastasCabecalhos i)
      list(APPEND pastasCabecalhos "${p}")
      string(APPEND texto "set(RADICAIS_${i} \"${radicais}\")\n")
      list(GET donos_${p} 0 primeiro)
      if(primeiro STREQUAL a)
        string(APPEND texto "set(ORFAOS_${i} ON)\nset(RADICAIS_PASTA_${i} \"${radicaisPasta_${p}}\")\n")
        string(APPEND texto "set(UNIAO_${i} \"${uniao_${p}}\")\n")
      endif()
    endforeach()
    string(APPEND texto "set(PASTAS \"${pastasCabecalhos}\")\n")
    file(GENERATE OUTPUT ${pastaMuro}/${a}.cmake CONTENT "${texto}")

    set(selo ${pastaMuro}/${a}.ok)
    add_custom_command(OUTPUT ${selo}
      COMMAND ${CMAKE_COMMAND} -DMANIFESTO=${pastaMuro}/${a}.cmake -DSELO=${selo} -DDEPENDENCIAS=${pastaMuro}/${a}.d
              -P ${guiao}
      DEPENDS ${pastaMuro}/${a}.cmake ${guiao}
      DEPFILE ${pastaMuro}/${a}.d
      COMMENT "Checking the includes of ${a}"
      VERBATIM)
    add_custom_target(muro_${a} DEPENDS ${selo})
    add_dependencies(${a} muro_${a})
  endforeach()
  # The list of checked targets, for the check over the whole tree (tests/muro).
  file(GENERATE OUTPUT ${pastaMuro}/_alvos.cmake CONTENT "set(ALVOS \"${alvos}\")\n")
  list(LENGTH alvos n)
  message(STATUS "Includes checked at build time for ${n} targets")
endfunction()
