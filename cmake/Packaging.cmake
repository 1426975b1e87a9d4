# Debian packages of the station (cpack, DEB generator), one per install component:
#
#   korva-estacao      the module (/usr/lib/korva), korva-host, the docs (/usr/share/doc/korva)
#                      and the example settings /etc/korva/korva.conf (a conffile)
#   korva-simuladores  the loopback simulators korva-ecotrace-sim and korva-line-sim, and
#                      korva-label-preview (the tools of the component "simuladores")
#   korva-banco        the ERP stand-in database: db/ in /usr/share/korva/db and korva-db-load
#
# scripts/package builds korva_pacotes in a plain build tree (the one the tests and the demo use,
# or one of its own) and runs cpack; tests/package runs cpack on a test build tree and checks what
# the packages hold. What lands where, the dependencies
# and what lintian still says: docs/packaging.md.

# What the packages hold that is built: cpack only installs, so scripts/package builds this target
# first (the tests of a tree that has them are not needed for it).
add_custom_target(korva_pacotes)
add_dependencies(korva_pacotes korva-host korva_classificacao korva-rastreio korva-ecotrace-sim korva-line-sim)

set(KORVA_PACKAGE_MAINTAINER "Equipe Korva <korva@example.com>" CACHE STRING
    "Maintainer field of the Debian packages (Name <e-mail>)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korva)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Korva")
set(CPACK_PACKAGE_CONTACT "${KORVA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Packages hold stripped programs; the debug information stays in the build tree.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

# One package per component; a component nobody named here (an install() rule without one) is
# left out rather than turned into a package of its own.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL estacao simuladores banco)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)   # <package>_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE korva)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# The libraries the programs and the module link come from dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_ESTACAO_PACKAGE_NAME korva-estacao)
set(CPACK_COMPONENT_ESTACAO_DESCRIPTION
    "Estação de classificação final de carcaças (módulo e korva-host)
O módulo libkorva_classificacao.so, que o programa ERP da planta carrega, e o
korva-host, que faz as vezes do ERP: abre a estação, lê os crachás da leitora
serial, grava a classificação no PostgreSQL, imprime as etiquetas e informa o
serviço de rastreabilidade. Traz o guia de implantação em /usr/share/doc/korva
e um modelo de configurações em /etc/korva/korva.conf.")
# Without a platform plug-in (xcb, offscreen) no window opens; libqt6gui6 only recommends it.
set(CPACK_DEBIAN_ESTACAO_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_ESTACAO_PACKAGE_SUGGESTS "korva-banco, korva-simuladores")

set(CPACK_DEBIAN_SIMULADORES_PACKAGE_NAME korva-simuladores)
set(CPACK_COMPONENT_SIMULADORES_DESCRIPTION
    "Simuladores da estação de classificação final (Korva)
O korva-ecotrace-sim faz as vezes do serviço de rastreabilidade (HTTP em
loopback) e o korva-line-sim, da leitora de crachás da linha (porta serial
virtual); o korva-label-preview desenha as etiquetas que uma impressora
recebeu. Servem à demonstração e aos testes; uma planta não precisa deles.")
# korva-label-preview is a Node script; npm installs its ZPL renderer on first use only.
set(CPACK_DEBIAN_SIMULADORES_PACKAGE_DEPENDS "nodejs")
set(CPACK_DEBIAN_SIMULADORES_PACKAGE_RECOMMENDS "npm")

set(CPACK_DEBIAN_BANCO_PACKAGE_NAME korva-banco)
set(CPACK_COMPONENT_BANCO_DESCRIPTION
    "Banco de dados substituto do ERP para a estação Korva
O esquema PostgreSQL 15 (tabelas, rotinas do servidor, papéis), a planta de
demonstração e o carregador korva-db-load, que cria o banco e os carrega
(conexão pelas variáveis PG*). Scripts e SQL em /usr/share/korva/db.")
set(CPACK_DEBIAN_BANCO_PACKAGE_SECTION database)
set(CPACK_DEBIAN_BANCO_PACKAGE_ARCHITECTURE all)
# db/load runs psql (and bash, coreutils, hostname: essential packages).
set(CPACK_DEBIAN_BANCO_PACKAGE_DEPENDS "postgresql-client")
set(CPACK_DEBIAN_BANCO_PACKAGE_SUGGESTS "postgresql")

# The Debian files every package carries in /usr/share/doc/<package>: copyright and a
# changelog (these are native packages: changelog.gz, compressed without a time stamp). The
# entry's date is the configure time, or SOURCE_DATE_EPOCH when set.
string(TIMESTAMP korva_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP korva_year "%Y" UTC)
set(korva_packaging_dir ${CMAKE_BINARY_DIR}/packaging)
file(WRITE ${korva_packaging_dir}/copyright
"Korva - estação de classificação final de carcaças
Copyright ${korva_year} os desenvolvedores do Korva.
Todos os direitos reservados. Uso restrito às plantas que o implantam.
")
file(WRITE ${korva_packaging_dir}/changelog
"korva (${PROJECT_VERSION}) unstable; urgency=medium

  * Pacotes da versão ${PROJECT_VERSION}: korva-estacao, korva-simuladores e korva-banco.

 -- ${KORVA_PACKAGE_MAINTAINER}  ${korva_changelog_date}
")
execute_process(COMMAND gzip -9 -n -c
    INPUT_FILE ${korva_packaging_dir}/changelog
    OUTPUT_FILE ${korva_packaging_dir}/changelog.gz
    RESULT_VARIABLE korva_gzip_status)
if(NOT korva_gzip_status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${korva_packaging_dir}/changelog: ${korva_gzip_status}")
endif()
foreach(component estacao simuladores banco)
    string(TOUPPER ${component} component_upper)
    install(FILES ${korva_packaging_dir}/copyright ${korva_packaging_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${component_upper}_PACKAGE_NAME}
        COMPONENT ${component})
endforeach()

# The module is a plug-in in a folder of its own, which ldconfig does not read; CPack adds its
# ldconfig call to the maintainer scripts of any package with a .so under /usr/lib all the same.
# The call does no harm, and lintian is told so.
file(WRITE ${korva_packaging_dir}/estacao/korva-estacao
"# CPack's ldconfig call in postinst and postrm: the module lives in /usr/lib/korva, a private folder.
korva-estacao: maintscript-calls-ldconfig
")
install(FILES ${korva_packaging_dir}/estacao/korva-estacao
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT estacao)

# /etc/korva/korva.conf is a conffile: an upgrade keeps the plant's edited copy.
file(WRITE ${korva_packaging_dir}/estacao/conffiles "/etc/korva/korva.conf\n")
set(CPACK_DEBIAN_ESTACAO_PACKAGE_CONTROL_EXTRA ${korva_packaging_dir}/estacao/conffiles)

include(CPack)
