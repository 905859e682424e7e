// The administrator check before the database viewer; the accounts screen owns it and the app
// fills this part with it.
import { part } from '../../kit/part';

export interface AdminAuthProps {
  isOpen: boolean;
  onClose: () => void;
  onAuthenticated: () => void;
}

export const AdminAuthDialog = part<AdminAuthProps>('AdminAuthDialog');
