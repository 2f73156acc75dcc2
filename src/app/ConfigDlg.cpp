/*
 * Lets the user pick one of sixteen COM ports, starting from the configured index and following
 * the combo's changes in m_comIndex. On accept it stores that index in the global configuration,
 * writes the configuration files and reports each file that failed. PreviewKey sends F1 to context
 * help by control id and decides which Enter presses reach the dialog.
 */
#include "app/ConfigDlg.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "app/DialogButtons.h"
#include "app/Help.h"
#include "model/ConfigFile.h"
#include "model/DataFile.h"
#include "platform/ControlIds.h"

// Enter on the port combo opens its list instead of reaching the dialog's default button.
void CComPortCombo::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    showPopup();
    return;
  }
  QComboBox::keyPressEvent(event);
}

CConfigDlg::CConfigDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Configuration"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("Select COM Port"), this);
  SetControlId(label, 3610);
  layout->addWidget(label);
  m_combo = new CComPortCombo(this);
  SetControlId(m_combo, 4535);
  // Index n holds port n+1, so a stored index 2 selects "COM 3".
  for (int n = 1; n <= 16; ++n) m_combo->addItem(QStringLiteral("COM %1").arg(n));
  layout->addWidget(m_combo);
  AddDialogButtons(this, layout);

  m_comIndex = g_config.GetComPortIndex();
  m_combo->setCurrentIndex(m_comIndex);
  connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int i) { m_comIndex = i; });
}

void CConfigDlg::accept() {
  // The choice holds for this run even when it cannot be kept for the next.
  g_config.SetComPortIndex(static_cast<std::int16_t>(m_comIndex));
  for (const ConfigWriteFailure& failed : g_config.WriteConfig().failures) {
    std::error_code ignored;
    // The error-code overload reports a failure there instead of throwing.
    ShowSaveProblem(std::filesystem::absolute(failed.file, ignored).string(), failed.error);
  }
  QDialog::accept();
}

bool CConfigDlg::PreviewKey(QKeyEvent* event) {
  QWidget* focus = focusWidget();
  const int id = ControlId(focus);
  if (event->key() == Qt::Key_F1) {
    // Controls with an id of zero or below, and id 9, get no context help: the key goes on
    // unhandled.
    if (id <= 0 || id == 9) return false;
    ShowHelpContext(id);
    return true;
  }
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  // Enter acts only on the OK and Cancel buttons, and opens the COM list.
  return !(id == 1 || id == 2 || focus == m_combo);
}
