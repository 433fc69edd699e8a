#pragma once
// The names under which the windows and procedures are registered and reached
// (registroventanas.h); a window's object name is its registered name. Each name is spelled
// here only, so that a window registered under one spelling and looked up under another is a
// compile error:
//
//   RegistrarVentana(kFrmClientes, [](QWidget *) { return new FrmClientes; });
//   if (auto *clientes = VentanaComo<VentanaClientes>(kFrmClientes)) ...

namespace billing {

// billing/shell/windows
inline constexpr char kFrmAcercaDe[] = "FrmAcercaDe";
inline constexpr char kFrmBuscador[] = "frm_buscador";
inline constexpr char kFrmFechaGestion[] = "frmFechaGestion";
inline constexpr char kFrmOpciones[] = "frmOpciones";
inline constexpr char kFrmPermisos[] = "FrmPermisos";
inline constexpr char kFrmProcesoCopiaZip[] = "frm_proceso_copia_zip";

// billing/clients/windows
inline constexpr char kFrmClientes[] = "FrmClientes";
inline constexpr char kFrmNotas[] = "frmNotas";

// billing/fees/windows
inline constexpr char kFrmConceptos[] = "frmConceptos";
inline constexpr char kFrmConvertirHonorarios[] = "frmConvertirHonorarios";
inline constexpr char kFrmHonorarioMasivo[] = "FrmHonorarioMasivo";
inline constexpr char kFrmUnidades[] = "Frm_Unidades";
// The carry-over of every client's pending delivery notes to the working year.
inline constexpr char kMoverAlbaranesPendientes[] = "mnu_mover_albaranes_pdtes";

// billing/billing-run/windows
inline constexpr char kFrmFacturacion[] = "FrmFacturación";
// The procedure the main window runs once a user has logged in: it writes the files saved
// billing runs still owe to the disk.
inline constexpr char kCompletarFicherosPendientes[] = "CompletarFicherosPendientes";

// billing/invoices/windows
inline constexpr char kFrmFacturasEmitidas[] = "FrmFacturasEmitidas";
inline constexpr char kFrmFlex3[] = "FrmFlex3";
inline constexpr char kFrmImprimirFacturas[] = "frmImprimirFacturas";

// billing/remittances/windows
inline constexpr char kFrmAsientoContable[] = "FrmAsientoContable";
inline constexpr char kFrmRemesas[] = "FrmRemesas";

// billing/cases/windows
inline constexpr char kFrmAvisoTarea[] = "frm_AvisoTarea";
inline constexpr char kFrmExpedientes2[] = "FrmExpedientes2";
inline constexpr char kFrmObligaciones[] = "FrmObligaciones";

// billing/reports/windows
inline constexpr char kFrmGrafico[] = "frmGrafico";
inline constexpr char kFrmINFAlbaranes[] = "frmINFAlbaranes";
inline constexpr char kFrmInformeObligaciones[] = "frmInformeObligaciones";
inline constexpr char kFrmListaClientes[] = "frmListaClientes";
inline constexpr char kFrmListaExpedientes[] = "frmListaExpedientes";
inline constexpr char kFrmListaFacturas[] = "FrmListaFacturas";

} // namespace billing
