# The rule the linker keeps between the two houses: no Tessaly library links a
# library of the platform stand-in, the stand-in links no Tessaly library, and
# Tessaly's core links no Qt Widgets. Only the programs' mains link both
# sides. A configure that breaks the rule stops with the offending path.
include_guard(GLOBAL)

# Every target `alvo` links, directly or through the libraries it links
# (private links of static libraries included: they end up in the program).
function(_tessaly_fecho_ligacoes alvo saida)
  set(visitados "")
  set(porVer ${alvo})
  while(porVer)
    list(POP_FRONT porVer atual)
    if(atual IN_LIST visitados OR NOT TARGET ${atual})
      continue()
    endif()
    list(APPEND visitados ${atual})
    get_target_property(importado ${atual} IMPORTED)
    if(importado)
      get_target_property(ligados ${atual} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(ligados ${atual} LINK_LIBRARIES)
    endif()
    foreach(l IN LISTS ligados)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
      if(TARGET ${l})
        list(APPEND porVer ${l})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_ITEM visitados ${alvo})
  set(${saida} ${visitados} PARENT_SCOPE)
endfunction()

# The targets of every folder below the root whose path (from the root)
# matches `padrao`.
function(_tessaly_alvos_das_pastas padrao saida)
  set(alvos "")
  set(pastas ${PROJECT_SOURCE_DIR})
  while(pastas)
    list(POP_FRONT pastas pasta)
    get_property(filhas DIRECTORY ${pasta} PROPERTY SUBDIRECTORIES)
    list(APPEND pastas ${filhas})
    file(RELATIVE_PATH relativa ${PROJECT_SOURCE_DIR} ${pasta})
    if(relativa MATCHES "${padrao}")
      get_property(daqui DIRECTORY ${pasta} PROPERTY BUILDSYSTEM_TARGETS)
      list(APPEND alvos ${daqui})
    endif()
  endwhile()
  set(${saida} ${alvos} PARENT_SCOPE)
endfunction()

# Stops the configure when a target of `origens` links, however indirectly,
# one of `proibidos`; the message names both (@A the target, @L the link).
function(_tessaly_proibe origens proibidos mensagem)
  foreach(alvo IN LISTS origens)
    _tessaly_fecho_ligacoes(${alvo} ligados)
    foreach(l IN LISTS ligados)
      if(l IN_LIST proibidos)
        string(REPLACE "@A" "${alvo}" texto "${mensagem}")
        string(REPLACE "@L" "${l}" texto "${texto}")
        message(FATAL_ERROR "${texto}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Tessaly: every target under tessaly/ but the programs in tessaly/app; its
# core: every target under tessaly/core; the platform: every target under
# platform/.
function(tessaly_verifica_muro)
  _tessaly_alvos_das_pastas("^tessaly/(core|gui)(/|$)" tessaly)
  _tessaly_alvos_das_pastas("^tessaly/core(/|$)" nucleo)
  _tessaly_alvos_das_pastas("^platform(/|$)" plataforma)
  if(NOT tessaly OR NOT nucleo OR NOT plataforma)
    message(FATAL_ERROR "The wall check found no targets in tessaly/, tessaly/core/ or platform/")
  endif()
  _tessaly_proibe("${tessaly}" "${plataforma}" "Tessaly's @A links the platform's @L: only the programs' mains may")
  _tessaly_proibe("${plataforma}" "${tessaly}" "The platform's @A links Tessaly's @L")
  _tessaly_proibe("${nucleo}" "Qt6::Widgets" "Tessaly's core library @A links @L")
  list(LENGTH tessaly nt)
  list(LENGTH plataforma np)
  message(STATUS "The wall holds: ${nt} Tessaly targets, ${np} platform targets")
endfunction()
