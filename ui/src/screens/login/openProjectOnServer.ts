// The login's project step on its own: the back end switches to the project's folder, within
// 5 seconds, or the login stops with the reason.
import { postConfigureProject } from '../../api/auth';
import { isSuccess } from '../../platform/http';
import { switchPath } from '../../session/loginRules';
import type { Project } from '../../session/sessionState';

export const kSwitchTimeoutMs = 5000;

export async function openProjectOnServer(project: Project): Promise<void> {
  const reply = await postConfigureProject(switchPath(project), kSwitchTimeoutMs);
  if (!isSuccess(reply)) throw new Error(typeof reply?.message === 'string' && reply.message ? reply.message : 'configure-project');
}
