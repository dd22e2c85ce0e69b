#pragma once

// The field tables of the vehicle, fleet, transfer, holdings and forwarding-sheet windows.

#include "common/rules/fieldtable.h"

namespace kelvora::fleets {

const FieldTable& vehicleWindowFields();      // FrmGepj
const FieldTable& fleetWindowFields();        // FrmFlotta
const FieldTable& transferEntryFields();      // ÖrökRögz
const FieldTable& transferStateFields();      // ÖrökMódosít
const FieldTable& transferListFields();       // ÖrökLista
const FieldTable& holdingsTransferFields();   // frmOrokites
const FieldTable& forwardingInsurerFields();  // frmBiztValasztAjTovhoz

}  // namespace kelvora::fleets
