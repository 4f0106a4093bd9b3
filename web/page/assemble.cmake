# Makes explorer.html, one file that opens from file://: the page, its style,
# and the worker with the module (its WebAssembly inside) as a script
# element the page turns into the worker.
#
# cmake -DTEMPLATE=explorer.html.in -DCSS=... -DPAGE=page.js -DWORKER=worker.js
#       -DMODULE=explorer_module.js -DOUTPUT=explorer.html -P assemble.cmake
foreach(part CSS PAGE WORKER MODULE)
  file(READ "${${part}}" ${part}_TEXT)
  string(FIND "${${part}_TEXT}" "</script" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${${part}} holds </script, which would end its script element early")
  endif()
endforeach()
file(READ "${TEMPLATE}" page)
string(REPLACE "@EXPLORER_CSS@" "${CSS_TEXT}" page "${page}")
string(REPLACE "@MODULE_JS@" "${MODULE_TEXT}" page "${page}")
string(REPLACE "@WORKER_JS@" "${WORKER_TEXT}" page "${page}")
string(REPLACE "@PAGE_JS@" "${PAGE_TEXT}" page "${page}")
file(WRITE "${OUTPUT}.tmp" "${page}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
