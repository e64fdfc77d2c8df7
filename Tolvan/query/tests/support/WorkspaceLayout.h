// The workspace item tree most workspace tests start from, built in code.
#pragma once

class CWorkspaceRoot;

// Root
//   A (folder): A1 (folder) holding A2 (folder), and the query "qA" (/q/qA.qry)
//   B (folder): the drawing "dB" (/maps/dB.grf, value 12, blob 1 2 3) and the program "pB" (/bin/pB,
//     arguments --x 'y z')
void BuildWorkspaceLayout(CWorkspaceRoot& root);
