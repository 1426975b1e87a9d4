/*
 * Builds the query for one company's parameter row and copies that row into a plain struct, so
 * later code needs no open dataset. The caller puts the text of sqlParametros in a query, sets
 * EMPRESA and opens it; lerParametros only reads what is already open. Nulls are settled during
 * the copy, except for two columns kept raw, whose null rule is applied later by solicitaSenha and
 * manterFoco.
 */
#include "Parametros.h"

#include "data/Query.h"

namespace korva::station {

namespace {

// A switch as the screen reads it: 0 when the column is null.
int inteiro(data::Query& q, const char* campo) {
    // Null and a stored 0 become the same value here, so a column whose null means something else
    // must not be read through this helper.
    data::Field f = q.fieldByName(QLatin1String(campo));
    return f.isNull() ? 0 : f.asInteger();
}

// Unlike inteiro there is no null test: a null column gives whatever asString returns for it.
QString texto(data::Query& q, const char* campo) {
    return q.fieldByName(QLatin1String(campo)).asString();
}

}  // namespace

// Null gives 1 and any stored number passes through unchanged, so only an explicit 0 yields 0. A
// default-built struct holds an invalid QVariant, which also counts as null and gives 1.
int ParametrosEstacao::solicitaSenha() const {
    return SOLICITA_SENHA_CLASS_FINAL.isNull() ? 1 : SOLICITA_SENHA_CLASS_FINAL.toInt();
}

// Null is tested first because toInt would turn it into 0 and so into false. Null and 1 give true;
// 0 or 2 gives false.
bool ParametrosEstacao::manterFoco() const {
    return MANTER_FOCO_CLASS_FINAL.isNull() || MANTER_FOCO_CLASS_FINAL.toInt() == 1;
}

// The comparison is exact and case-sensitive: "c" or "C " gives false, and so does the empty text
// of a struct filled without a row.
bool ParametrosEstacao::metodoCompleto() const {
    return METODO_IDENTIFICA_ANIMAL_ABATE == QLatin1String("C");
}

// The layout is an inner join, so a company with a null or unknown layout number returns no row.
// The service and the quality are left joins: when either is absent the row stays and only its
// description is null. An inactive layout is not filtered out; its state travels as layout_ativo.
// The aliases are the names lerParametros looks up, so change both together.
QString sqlParametros() {
    return QStringLiteral(
        "SELECT p.layout_etiqueta_classificacao, p.quantidade_etiquetas, p.utiliza_end_class_final,\n"
        "       p.informa_genero_primeiro_ponto, p.modo_classificacao_final, l.ativo AS layout_ativo,\n"
        "       p.solicita_senha_class_final, p.manter_foco_class_final, p.informar_idade_classif_final,\n"
        "       p.modo_desclassificacao_rastreab, p.tolerancia_mes, p.utiliza_tolerancia_descl_idade,\n"
        "       p.local_imp_etq_rastreabilidade, p.utiliza_etiquetas_simultaneas,\n"
        "       p.imprimir_p1_traseiro, p.imprimir_p1_dianteiro, p.imprimir_p1_ponta_agulha,\n"
        "       p.imprimir_p2_traseiro, p.imprimir_p2_dianteiro, p.imprimir_p2_ponta_agulha,\n"
        "       p.utiliza_apontamento_ocorrencia, p.ponto_desclass_cronologia,\n"
        "       p.utiliza_desclassificacao_banda, p.valida_destino_camara, p.valida_classif_final_banda,\n"
        "       p.confirmar_genero_clas_final, p.utiliza_class_auto_carcaca, p.id_api_class_auto_carcaca,\n"
        "       a.nome AS desc_api_class_auto_carcaca, p.metodo_identifica_animal_abate,\n"
        "       p.id_qualidade_carcaca_ia, q.descricao AS descr_qual_padrao_carcaca\n"
        "  FROM korva_pec.parametros p\n"
        "  JOIN korva_ven.layout_exp l ON l.id_layout_exp = p.layout_etiqueta_classificacao\n"
        "  LEFT JOIN korva_mat.integracao_api a ON a.id_integracao_api = p.id_api_class_auto_carcaca\n"
        "  LEFT JOIN korva_pec.qualidade_carcaca q ON q.id_qualidade_carcaca = p.id_qualidade_carcaca_ia\n"
        " WHERE p.codigo_empresa = :EMPRESA");
}

ParametrosEstacao lerParametros(data::Query& q) {
    ParametrosEstacao p;
    // A closed query is treated like an empty one: the defaults come back with encontrado false,
    // and no field is touched.
    if (!q.isActive() || q.isEmpty())
        return p;
    // Rewinds in case the caller has already moved the cursor.
    q.first();
    // Tells a real row full of zeros from the defaults, which would otherwise look alike.
    p.encontrado = true;
    p.LAYOUT_ETIQUETA_CLASSIFICACAO = inteiro(q, "LAYOUT_ETIQUETA_CLASSIFICACAO");
    // Read by hand because null must become 1, not the 0 of inteiro. A stored 0 stays 0.
    const data::Field quantidade = q.fieldByName(QStringLiteral("QUANTIDADE_ETIQUETAS"));
    p.QUANTIDADE_ETIQUETAS = quantidade.isNull() ? 1 : quantidade.asInteger();
    p.UTILIZA_END_CLASS_FINAL = inteiro(q, "UTILIZA_END_CLASS_FINAL");
    p.INFORMA_GENERO_PRIMEIRO_PONTO = inteiro(q, "INFORMA_GENERO_PRIMEIRO_PONTO");
    p.MODO_CLASSIFICACAO_FINAL = inteiro(q, "MODO_CLASSIFICACAO_FINAL");
    p.LAYOUT_ATIVO = inteiro(q, "LAYOUT_ATIVO");
    // This column and the next are kept as variants so that null survives; through inteiro, a null
    // here would make solicitaSenha return 0 instead of 1.
    p.SOLICITA_SENHA_CLASS_FINAL = q.fieldByName(QStringLiteral("SOLICITA_SENHA_CLASS_FINAL")).value();
    p.MANTER_FOCO_CLASS_FINAL = q.fieldByName(QStringLiteral("MANTER_FOCO_CLASS_FINAL")).value();
    p.INFORMAR_IDADE_CLASSIF_FINAL = inteiro(q, "INFORMAR_IDADE_CLASSIF_FINAL");
    p.MODO_DESCLASSIFICACAO_RASTREAB = inteiro(q, "MODO_DESCLASSIFICACAO_RASTREAB");
    p.TOLERANCIA_MES = inteiro(q, "TOLERANCIA_MES");
    p.UTILIZA_TOLERANCIA_DESCL_IDADE = inteiro(q, "UTILIZA_TOLERANCIA_DESCL_IDADE");
    p.LOCAL_IMP_ETQ_RASTREABILIDADE = inteiro(q, "LOCAL_IMP_ETQ_RASTREABILIDADE");
    p.UTILIZA_ETIQUETAS_SIMULTANEAS = inteiro(q, "UTILIZA_ETIQUETAS_SIMULTANEAS");
    p.IMPRIMIR_P1_TRASEIRO = inteiro(q, "IMPRIMIR_P1_TRASEIRO");
    p.IMPRIMIR_P1_DIANTEIRO = inteiro(q, "IMPRIMIR_P1_DIANTEIRO");
    p.IMPRIMIR_P1_PONTA_AGULHA = inteiro(q, "IMPRIMIR_P1_PONTA_AGULHA");
    p.IMPRIMIR_P2_TRASEIRO = inteiro(q, "IMPRIMIR_P2_TRASEIRO");
    p.IMPRIMIR_P2_DIANTEIRO = inteiro(q, "IMPRIMIR_P2_DIANTEIRO");
    p.IMPRIMIR_P2_PONTA_AGULHA = inteiro(q, "IMPRIMIR_P2_PONTA_AGULHA");
    p.UTILIZA_APONTAMENTO_OCORRENCIA = inteiro(q, "UTILIZA_APONTAMENTO_OCORRENCIA");
    p.ponto_desclass_cronologia = texto(q, "PONTO_DESCLASS_CRONOLOGIA");
    p.UTILIZA_DESCLASSIFICACAO_BANDA = inteiro(q, "UTILIZA_DESCLASSIFICACAO_BANDA");
    p.VALIDA_DESTINO_CAMARA = inteiro(q, "VALIDA_DESTINO_CAMARA");
    p.VALIDA_CLASSIF_FINAL_BANDA = inteiro(q, "VALIDA_CLASSIF_FINAL_BANDA");
    p.CONFIRMAR_GENERO_CLAS_FINAL = inteiro(q, "CONFIRMAR_GENERO_CLAS_FINAL");
    p.UTILIZA_CLASS_AUTO_CARCACA = inteiro(q, "UTILIZA_CLASS_AUTO_CARCACA");
    // 0 stands for no service set, since a null id reads as 0; the same holds for
    // ID_QUALIDADE_CARCACA_IA below.
    p.ID_API_CLASS_AUTO_CARCACA = inteiro(q, "ID_API_CLASS_AUTO_CARCACA");
    p.DESC_API_CLASS_AUTO_CARCACA = texto(q, "DESC_API_CLASS_AUTO_CARCACA");
    p.METODO_IDENTIFICA_ANIMAL_ABATE = texto(q, "METODO_IDENTIFICA_ANIMAL_ABATE");
    p.ID_QUALIDADE_CARCACA_IA = inteiro(q, "ID_QUALIDADE_CARCACA_IA");
    p.DESCR_QUAL_PADRAO_CARCACA = texto(q, "DESCR_QUAL_PADRAO_CARCACA");
    return p;
}

}  // namespace korva::station
